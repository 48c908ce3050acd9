/*
 * Tests the two list-view sorting routines on keys converted from UTF-8 to the local encoding.
 * compareCellTexts gives the 1-based place where a key would be inserted into keys already sorted.
 * sortedRowOrder returns row indexes in sorted order. Keys compare as numbers, as texts by bytes
 * with optional case folding, as date-times written in more than one form, or as logical values,
 * and an unknown type counts as text. The last test ties the two routines together by rebuilding
 * the order one insertion at a time.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "text/encoding.h"
#include "text/sorting.h"

namespace {

using Keys = std::vector<std::string>;
using Order = std::vector<size_t>;

// Places are 1-based: 1 means in front, keys.size() + 1 means appended. A number equal to the last
// key appends, and a key equal to the first goes in front. An equal text met mid-search lands
// right there: "c" among a, c, c, c, e gets 4, between the second and third "c".
TEST(CompareCellTexts, FindsTheInsertionPlace) {
    const struct {
        const char* name;
        Keys keys;
        const char* key;
        int type;
        bool caseSensitive;
        int expected;
    } cases[] = {
        {"no keys", {}, "5", SortNumber, true, 1},
        {"after the last", {"1", "5"}, "9", SortNumber, true, 3},
        {"equal to the last appends", {"1", "5"}, "5", SortNumber, true, 3},
        {"before the first", {"3", "5"}, "1", SortNumber, true, 1},
        {"equal to the first goes in front", {"3", "5", "7"}, "3", SortNumber, true, 1},
        {"between", {"1", "3", "5", "7"}, "4", SortNumber, true, 3},
        {"after a run of equals", {"1", "4", "4", "4", "9"}, "4", SortNumber, true, 5},
        {"within 1e-7 is equal", {"1", "2", "3"}, "3.00000005", SortNumber, true, 4},
        {"beyond 1e-7 is not", {"1", "2", "3"}, "2.9999998", SortNumber, true, 3},
        {"numbers, not texts", {"9", "10"}, "20", SortNumber, true, 3},
        {"text without digits is 0", {"-1", "1"}, "abc", SortNumber, true, 2},
        {"texts compare by bytes", {"9", "10"}, "20", SortText, true, 3},
        {"texts: equal key met mid-search", {"a", "c", "c", "c", "e"}, "c", SortText, true, 4},
        {"texts: equal to the first", {"b", "c"}, "b", SortText, true, 1},
        {"texts: upper case first", {"a", "b"}, "B", SortText, true, 1},
        {"texts: case folded", {"a", "c"}, "B", SortText, false, 2},
        // 丄 and 乤 are 81 41 and 81 61 in GBK: second bytes, not letters.
        {"texts: GBK second bytes are not folded", {"乤"}, "丄", SortText, false, 1},
        {"unknown type counts as text", {"9", "10"}, "20", 7, true, 3},
        {"date-times", {"2026-01-01", "2026-12-31"}, "2026年6月1日", SortDateTime, true, 2},
        {"date-times: times of a day",
         {"2026-01-01 09:00", "2026-01-01 11:00"},
         "2026-01-01 10:00",
         SortDateTime,
         true,
         2},
    };
    // The sort sees keys in the local encoding, so both the keys and the probe are converted
    // first.
    for (const auto& c : cases) {
        Keys keys;
        for (const std::string& k : c.keys)
            keys.push_back(utf8ToLocal(k));
        EXPECT_EQ(compareCellTexts(keys, utf8ToLocal(c.key), c.type, c.caseSensitive), c.expected)
            << c.name;
    }
}

// Equal keys are placed as compareCellTexts would place them. A later row equal to the smallest
// goes in front ({5, 9, 5} gives 2, 0, 1), while one equal to a middle key follows it ({1, 5, 9,
// 5} gives 0, 1, 3, 2).
TEST(SortedRowOrder, OrdersRowsByKeyType) {
    const struct {
        const char* name;
        Keys keys;
        int type;
        bool caseSensitive;
        bool ascending;
        Order expected;
    } cases[] = {
        {"no rows", {}, SortNumber, true, true, {}},
        {"equal to the smallest goes in front", {"5", "9", "5"}, SortNumber, true, true, {2, 0, 1}},
        {"descending mirrors ascending", {"5", "9", "5"}, SortNumber, true, false, {1, 0, 2}},
        {"later equals follow earlier ones",
         {"1", "5", "9", "5"},
         SortNumber,
         true,
         true,
         {0, 1, 3, 2}},
        {"friends by total money",
         {"300", "1200", "45", "1200"},
         SortNumber,
         true,
         false,
         {3, 1, 0, 2}},
        {"texts", {"b", "a", "C"}, SortText, true, true, {2, 1, 0}},
        {"texts, case folded", {"b", "a", "C"}, SortText, false, true, {1, 0, 2}},
        {"texts stay in byte order", {"10", "9", "100"}, SortText, true, true, {0, 2, 1}},
        {"date-times",
         {"2026-12-12 10:20:30", "2026年1月1日", "2026-12-12"},
         SortDateTime,
         true,
         true,
         {1, 2, 0}},
        {"logical", {"真", "假", "x", "假", ""}, SortLogical, true, true, {4, 2, 0, 1, 3}},
        {"logical descending", {"真", "假", "x", "假"}, SortLogical, true, false, {3, 1, 0, 2}},
        {"unknown type is text", {"b", "a"}, -1, true, true, {1, 0}},
    };
    for (const auto& c : cases) {
        Keys keys;
        for (const std::string& k : c.keys)
            keys.push_back(utf8ToLocal(k));
        EXPECT_EQ(sortedRowOrder(keys, c.type, c.caseSensitive, c.ascending), c.expected) << c.name;
    }
}

// Inserting row after row at the place compareCellTexts names, as the list
// view's sort is defined, must give the order sortedRowOrder computes, near-equal
// numbers and repeated texts included. Keys of clearly separate values (the
// second pool) take a shorter way to the same order.
TEST(SortedRowOrder, MatchesInsertingEachKeyWhereCompareCellTextsSays) {
    // A fixed seed makes a failing round repeat exactly.
    std::mt19937 random(12);
    const std::vector<std::string> nearValues = {
        "1",   "1.00000005", "1.0000001", "1.00000015", "2",  "-3",        "abc",
        "ABC", "Abd",        "0",         "2.5",        "10", "2026-12-12"};
    const std::vector<std::string> separateValues = {
        "1", "2", "-3", "0", "", "10", "x", "7", "1e3", "1000", "-0", "12.25", "99", "2026",
        "2026-12-12",
        // Keys that differ in their high bytes too.
        "123456789012", "-98765432109", "4503599627370496", "-1e300", "7e300"};
    for (const std::vector<std::string>* pool : {&nearValues, &separateValues}) {
        for (int type : {SortNumber, SortText, SortDateTime}) {
            for (bool caseSensitive : {true, false}) {
                for (int round = 0; round < 20; ++round) {
                    // A few long lists, so that the order is kept across many blocks.
                    Keys rows(round < 3 ? 1500 + random() % 600 : 1 + random() % 60);
                    for (std::string& row : rows)
                        row = (*pool)[random() % pool->size()];
                    // placed and expected grow in step. Each key goes in at place - 1, the 0-based
                    // index of the 1-based place, and its row index goes in at the same spot.
                    Keys placed;
                    Order expected;
                    for (size_t row = 0; row < rows.size(); ++row) {
                        int place = compareCellTexts(placed, rows[row], type, caseSensitive);
                        placed.insert(placed.begin() + place - 1, rows[row]);
                        expected.insert(expected.begin() + place - 1, row);
                    }
                    ASSERT_EQ(sortedRowOrder(rows, type, caseSensitive, true), expected)
                        << "type " << type << " round " << round;
                    // Descending must be the exact reverse of the ascending order, with equal keys
                    // reversed too.
                    Order mirrored(expected.rbegin(), expected.rend());
                    ASSERT_EQ(sortedRowOrder(rows, type, caseSensitive, false), mirrored);
                }
            }
        }
    }
}

} // namespace
