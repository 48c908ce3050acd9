/*
 * Tests the routines that cut values out of reply records and format numbers for display.
 * textBetween and its view form give the first value between two markers. attributeValues reads
 * many attributes in one pass and is checked, byte for byte and pointer for pointer, against
 * textBetweenView over odd records shifted to every alignment. Smaller tests cover splitting on a
 * separator, marker search, ten-thousands marking and hour-minute formatting.
 */
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"
#include "text/fields.h"

namespace {

TEST(TextBetween, CutsTheFirstValue) {
    // The record holds uin twice and an empty cash, so the cases tell the first match from a later
    // one and an empty value from a missing one; both of the latter give an empty string.
    const std::string reply = R"(<user uin="10001" nick="a" uin="20002" cash=""/>)";
    const struct {
        const char* name;
        std::string_view start;
        std::string_view end;
        std::string expected;
    } cases[] = {
        {"first of two", "uin=\"", "\"", "10001"},
        {"empty value", "cash=\"", "\"", ""},
        {"missing start", "score=\"", "\"", ""},
        {"missing end", "nick=\"", "#", ""},
        {"letter case matters", "UIN=\"", "\"", ""},
        {"end searched after start", "<user ", "=", "uin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textBetween(reply, c.start, c.end), c.expected) << c.name;
        EXPECT_EQ(textBetweenView(reply, c.start, c.end), c.expected) << c.name;
    }
    EXPECT_EQ(textBetween("", "a", "b"), "");
}

TEST(TextBetween, ViewPointsIntoTheText) {
    const std::string reply = R"(<car carno="12"/>)";
    std::string_view value = textBetweenView(reply, "carno=\"", "\"");
    ASSERT_EQ(value, "12");
    // The value starts 12 bytes in, just past <car carno=", which shows the view borrows the
    // reply's storage and is valid only while reply lives.
    EXPECT_EQ(value.data(), reply.data() + 12);
}

// One pass over a record reads each attribute exactly as cutting between its
// marker and the next quote does, odd records included: a name that ends
// another one (or several), a value that ends in a name and "=", no closing
// quote. Names of which none ends another are read quote by quote while the
// record holds them in their order, which the records in that order, and
// those that stray from it at any point, check as well.
TEST(AttributeValues, ReadEachValueAsTextBetweenDoes) {
    // These names overlap: in ends uin, sh ends cash, and the empty name ends every name. The
    // one-pass reader must not take a longer name's marker for a shorter one's.
    constexpr std::string_view kRelatedNames[] = {
        "uin", "cash", "nick", "isDirty", "", "in", "sh", "carprice", "reportUinList"};
    // None of these names ends another. The records list them in this order, skip some, or put lv
    // or other attributes between them, testing both reading in order and straying from it.
    constexpr std::string_view kPlainNames[] = {"uin",   "cash", "carprice", "nick",
                                                "score", "full", "isDirty",  "reportUinList"};
    const std::string_view records[] = {
        R"(<user uin="1" cash="2" carprice="3" nick="4" score="5" full="6" isDirty="7" )"
        R"(reportUinList="8|9" lv="10">)",
        R"(<user uin="" cash="2" carprice="" nick="&#x5F20;" score="5" full="" isDirty="7" )"
        R"(reportUinList="">)",
        R"(<user uin="1=" cash="2" carprice="3" nick="4" score="5" full="6" isDirty="7">)",
        R"(<user uin="1" cash="carprice=" carprice="3" nick="4">)",
        R"(<user uin="1" cash="2" carprice="3" nick="4" score="5" full="6" isDirty="7)",
        R"(<user uin="1" cash="2" carprice="3" lv="4" nick="5" score="6">)",
        R"(<user uin="1" cash="2">)",
        R"(<user x"y uin="1" cash="2">)",
        R"(<user uin="1" xcash="2" cash="3">)",
        R"(uin="1")",
        R"(<user uin="10001" cash="12" nick="&#x5F20;" isDirty="0"></user>)",
        R"(<user xuin="1" uin="2" cash="" nick="a" uin="3">)",
        R"(<user nick="cash=" cash="5" isDirty="1">)",
        R"(<user uin="7" nick="unterminated)",
        R"(<user cash=12 uin="8"="9">)",
        R"(in="1" sh="2" reportUinList="3|4" carprice="5" xreportUinList="6")",
        R"(<car ReportUinList="7" carPrice="8" carprice="9">)",
        R"(<user nick="a value longer than thirty-two bytes" uin="1">)",
        R"(<user uin="an unterminated value of thirty-two bytes)",
        "",
        "no attributes at all",
    };
    // Each record also behind up to 16 spaces, so that every marker lies at
    // every place of a block of 16 bytes, its end and the record's end included.
    std::vector<std::string> shifted;
    // Padding with 0 to 16 spaces makes 17 copies of each record, so every marker starts at every
    // offset of a 16-byte block.
    for (std::string_view record : records) {
        for (size_t pad = 0; pad <= 16; ++pad)
            shifted.push_back(std::string(pad, ' ') + std::string(record));
    }
    for (std::span<const std::string_view> names :
         {std::span<const std::string_view>(kRelatedNames),
          std::span<const std::string_view>(kPlainNames)}) {
        for (std::string_view record : shifted) {
            std::vector<std::string_view> values(names.size());
            // values is sized to names and filled by position, so values[k] belongs to names[k].
            attributeValues(record, names, values);
            for (size_t k = 0; k < names.size(); ++k) {
                const std::string marker = std::string(names[k]) + "=\"";
                // The reference reading: the marker is the name followed by =", and the value runs
                // to the next quote. A missing quote on either side gives empty.
                const std::string_view expected = textBetweenView(record, marker, "\"");
                EXPECT_EQ(values[k], expected) << record << " / " << names[k];
                // Pointers are compared only for values that were found, since only those have a
                // place in the record to point to.
                if (!expected.empty()) {
                    EXPECT_EQ(values[k].data(), expected.data()) << "a view into the record";
                }
            }
        }
    }
}

// An empty text gives no parts, and each separator adds a part, so a trailing or lone | yields
// empty parts.
TEST(SplitText, PartsBetweenSeparators) {
    using Parts = std::vector<std::string_view>;
    struct Case {
        const char* text;
        Parts parts;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a|b", {"a", "b"}},
        {"2|4|", {"2", "4", ""}},
        {"|", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitText(c.text, '|'), c.parts) << c.text;
}

// aaab with aab needs the search to resume one byte after a failed partial match. An empty marker
// is found at 0, and a zero byte inside the text does not end the search.
TEST(FindMarker, FindsTheFirstWholeOccurrence) {
    const struct {
        std::string_view text;
        std::string_view marker;
        size_t expected;
    } cases[] = {
        {"aaab", "aab", 1},
        {"abcabd", "abd", 3},
        {"xyz", "z", 2},
        {"xyz", "yz", 1},
        {"xy", "xyz", std::string_view::npos},
        {"", "a", std::string_view::npos},
        {"abc", "", 0},
        {"ab\xB3\xB5", "\xB5", 3},
        {std::string_view("a\0b", 3), "b", 2},
        {"nick=\"a\" uin=\"1\"", "uin=\"", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findMarker(c.text, c.marker), c.expected) << c.text << " / " << c.marker;
}

// The sign is inserted in place and the same text returned. A leading minus is not counted, so
// -1234 has only four digits and stays unchanged.
TEST(MarkTenThousands, InsertsTheSignBeforeTheLastFourBytes) {
    const std::string wan = utf8ToLocal("万");
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"1234", "1234"},
        {"12345", "1" + wan + "2345"},
        {"123456", "12" + wan + "3456"},
        {"123456789", "12345" + wan + "6789"},
        {"-1234", "-1234"},
        {"-12345", "-1" + wan + "2345"},
    };
    for (const auto& c : cases) {
        std::string text = c.input;
        EXPECT_EQ(markTenThousands(text), c.expected) << c.input;
        EXPECT_EQ(text, c.expected) << c.input;
    }
}

// 125 minutes split as 2 hours and 5 minutes, each padded to 02 and 05. Hours past 99 take more
// digits, and a negative count gives zero.
TEST(FormatHoursMinutes, PadsToTwoDigits) {
    const struct {
        int64_t minutes;
        const char* expected;
    } cases[] = {
        {0, "00小时00分钟"},   {9, "00小时09分钟"},     {45, "00小时45分钟"},
        {59, "00小时59分钟"},  {60, "01小时00分钟"},    {125, "02小时05分钟"},
        {719, "11小时59分钟"}, {6000, "100小时00分钟"}, {-5, "00小时00分钟"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatHoursMinutes(c.minutes), utf8ToLocal(c.expected)) << c.minutes;
}

} // namespace
