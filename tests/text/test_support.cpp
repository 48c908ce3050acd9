/*
 * Tests the small helpers shared by the text code: byte-wise comparison, truncation of doubles to
 * 64-bit integers, saturating 64-bit sums and differences, ASCII-only case handling, and trimming
 * of chosen blanks. Each test runs a table of inputs against expected results.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "text/support.h"

namespace {

TEST(CompareTexts, OrdersUnsignedBytesWithNullAsEmpty) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {nullptr, "", 0}, {nullptr, nullptr, 0}, {nullptr, "a", -1}, {"a", nullptr, 1},
        {"b", "a", 1},    {"a", "b", -1},        {"ab", "ab", 0},    {"ab", "abc", -1},
        {"abc", "ab", 1}, {"\xB3", "z", 1},      {"z", "\xB3", -1},  {"A", "a", -1},
    };
    // Bytes compare unsigned, so 0xB3 sorts after "z". A null pointer and a default string_view
    // count as empty, which sorts before any non-empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(compareTexts(c.a, c.b), c.expected)
            << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
        // The std::string overload is checked only where both sides exist.
        if (c.a && c.b) {
            EXPECT_EQ(compareTexts(std::string(c.a), std::string(c.b)), c.expected);
        }
    }
    EXPECT_EQ(compareTexts(std::string_view(), std::string_view("x")), -1);
}

TEST(TruncateToInteger, RoundsTowardZero) {
    // Values beyond the int64_t range clamp to its ends. 2^63, written out, is one past the
    // maximum and gives the maximum, while -2^63 is exactly the minimum. NaN gives 0.
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {0.0, 0},
        {-0.5, 0},
        {9007199254740993.0, 9007199254740992}, // nearest double
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {9223372036854775808.0, std::numeric_limits<int64_t>::max()},
        {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncateToInteger(c.value), c.expected) << c.value;
}

TEST(SaturatingArithmetic, StopsAtTheLimits) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // In the last rows, 0 - kMin would be 2^63 and stops at kMax, while -1 - kMin is exactly kMax.
    // kMax + kMin is -1, with no overflow at all.
    const struct {
        int64_t a, b, sum, difference;
    } cases[] = {
        {2, 3, 5, -1},
        {kMax, 1, kMax, kMax - 1},
        {kMax, kMax, kMax, 0},
        {kMin, -1, kMin, kMin + 1},
        {kMin, 1, kMin + 1, kMin},
        {-1, kMin, kMin, kMax},
        {0, kMin, kMin, kMax},
        {kMax, kMin, -1, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

TEST(AsciiCase, LettersOnlyAndNeverAGbkTrailByte) {
    // The 0x41 after the lead byte 0xC4 is a trail byte and stays upper-case, while the ASCII
    // letters around it are lowered.
    EXPECT_EQ(lowerAsciiLetters("AB\xC4\x41z-Q"), "ab\xC4\x41z-q");
    EXPECT_TRUE(equalsIgnoringCase("Content-Length", "content-LENGTH"));
    EXPECT_FALSE(equalsIgnoringCase("Content-Length", "Content-Lengths"));
    // The offset of 6 counts "X: 1" plus CR LF. An empty needle is found at 0.
    const struct {
        std::string_view haystack, needle;
        size_t expected;
    } cases[] = {
        {"X: 1\r\nREFERER: a", "Referer: ", 6},
        {"abc", "", 0},
        {"ab", "abc", std::string_view::npos},
        {"Accept-Language: zh", "Accept: ", std::string_view::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findIgnoringCase(c.haystack, c.needle), c.expected) << c.haystack;
}

TEST(TrimSpaces, OnlyTheGivenBlanksAtEitherEnd) {
    const struct {
        // Only the listed blanks are cut, so "\t a\r\n" trimmed with " " alone keeps its tab and
        // line break.
        std::string_view text, blanks, expected;
    } cases[] = {
        {"  a b ", " ", "a b"},
        {"\t a\r\n", " ", "\t a\r\n"},
        {"\t a\r\n", " \t\r\n", "a"},
        {"   ", " ", ""},
        {"", " ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimSpaces(c.text, c.blanks), c.expected) << c.text;
}

} // namespace
