/*
 * Tests the lenient readers for numbers and dates in cell texts. textToNumber takes the leading
 * number and gives 0 for anything it cannot read or that overflows. textToInteger truncates that
 * number and clamps it to the int64 range. decimalDigits accepts plain digits only, within a
 * limit, and is checked against std::from_chars on random texts. Dates in the program's own forms
 * read as day serials, and seeded random texts must always give finite values.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "text/encoding.h"
#include "text/numbers.h"

namespace {

TEST(TextToNumber, ReadsTheLeadingNumber) {
    // A lone e, a comma or a hex prefix ends the number where plain decimal reading stops. A sign
    // must touch its digits, and 1e999, too large for a double, gives 0 rather than infinity.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"123", 123}, {" 12abc", 12}, {"-3.5", -3.5}, {"+7", 7},      {".5", 0.5},
        {"5.", 5},    {"1e3", 1000},  {"1e", 1},      {"2E-1x", 0.2}, {"1,234", 1},
        {"", 0},      {"abc", 0},     {"-", 0},       {".", 0},       {"0x1F", 0},
        {"inf", 0},   {"nan", 0},     {"1e999", 0},   {"- 1", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textToNumber(c.text), c.expected) << c.text;
}

TEST(TextToInteger, TruncatesTheLeadingNumber) {
    EXPECT_EQ(textToInteger("123.9"), 123);
    EXPECT_EQ(textToInteger("-2.7"), -2);
    // Reading stops at the first byte that is not a digit, here the start of the GBK sign, so only
    // 12 is taken.
    EXPECT_EQ(textToInteger(utf8ToLocal("12万3456")), 12);
    // Twenty nines overflow int64 and are clamped to INT64_MAX instead of wrapping.
    EXPECT_EQ(textToInteger("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(textToInteger("x"), 0);
    // Plain digits, read directly up to 15 of them, give what the number
    // reading gives, leading zeros and the longest such counts included.
    for (const char* digits : {"0", "007", "1234567", "999999999999999", "100000000000000",
                               "9999999999999999", "12345678901234567"}) {
        // The 16- and 17-digit texts lie past the direct limit of 15, so they also check the
        // hand-over to textToNumber.
        EXPECT_EQ(textToInteger(digits), static_cast<int64_t>(textToNumber(digits))) << digits;
    }
}

// Strict digits: every text of up to ten bytes from digits and their
// neighbours in the code table reads as the library reads a text it has
// checked to be digits only.
TEST(DecimalDigits, ReadOnlyPlainDigitsWithinTheLimit) {
    // Reference: a non-empty text of digits only, no longer than maxDigits and never longer than
    // 18, read by std::from_chars. Anything else is nullopt.
    auto expected = [](std::string_view text, size_t maxDigits) -> std::optional<int64_t> {
        const bool digits = std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        int64_t value = 0;
        if (!digits || text.empty() || text.size() > std::min<size_t>(maxDigits, 18) ||
            std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
            return std::nullopt;
        return value;
    };
    // / and : sit next to 0 and 9, and about a quarter of the bytes come from this set. Most texts
    // are therefore nearly all digits, and lengths of 0 to 10 fall on both sides of a maxDigits of
    // 9.
    const std::string alphabet = "0123456789/: a\xB0";
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 11, '0');
        for (char& c : text)
            c = random() % 4 == 0 ? alphabet[random() % alphabet.size()]
                                  : "0123456789"[random() % 10];
        for (size_t maxDigits : {size_t{9}, size_t{18}})
            ASSERT_EQ(decimalDigits(text, maxDigits), expected(text, maxDigits)) << text;
    }
    EXPECT_EQ(decimalDigits("99999999", 18), 99999999);
    EXPECT_EQ(decimalDigits("00000001", 18), 1);
    EXPECT_EQ(decimalDigits("123456789012345678", 18), 123456789012345678);
    // Nineteen digits are refused even though maxDigits allows them, because 18 is the ceiling.
    EXPECT_EQ(decimalDigits("1234567890123456789", 19), std::nullopt);
}

TEST(TextToDateSerial, ReadsTheFormsThisProgramWrites) {
    // Day 0 is 1899-12-30, so 1900-01-01 is 2. The time part is seconds over 86400, and 10:20:30
    // gives 37230/86400.
    const double day = 46368; // 2026-12-12
    const double time = (10 * 3600 + 20 * 60 + 30) / 86400.0;
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1899-12-30", 0},
        {"1900-01-01", 2},
        {"2026-12-12", day},
        {"2026/12/12", day},
        {"2026-1-2", 46024},
        {"2026年12月12日", day},
        {"2026-12-12 10:20:30", day + time},
        {" 2026-12-12  10:20:30 ", day + time},
        {"2026-12-12 10:20", day + (10 * 3600 + 20 * 60) / 86400.0},
        {"2026年12月12日 10时20分30秒", day + time},
        {"2026年12月12日10时20分", day + (10 * 3600 + 20 * 60) / 86400.0},
        {"10:20:30", time},
        {"2024-02-29", 45351},
        // Not a date-time: all give 0.
        {"", 0},
        {"2026", 0},
        {"2026-12", 0},
        {"2023-02-29", 0},
        {"2026-13-01", 0},
        {"2026-12-32", 0},
        {"2026-12/12", 0},
        {"2026-12-12 24:00", 0},
        {"2026-12-12 10:60", 0},
        {"2026-12-12 10:20 x", 0},
        {"12345-01-01", 0},
    };
    // An impossible day such as 2023-02-29, an hour of 24, mixed separators or trailing text make
    // the whole text read as 0, not a partial value.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textToDateSerial(utf8ToLocal(c.text)), c.expected) << c.text;
}

// Cell texts can hold anything; reading them must stay inside the text (the
// sanitizer build checks that) and give a finite value.
TEST(TextToDateSerial, TakesArbitraryCellTexts) {
    const std::string alphabet = "0123456789-/: ." + utf8ToLocal("年月日时分秒");
    std::mt19937 random(9);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        EXPECT_TRUE(std::isfinite(textToDateSerial(text))) << text;
        EXPECT_TRUE(std::isfinite(textToNumber(text))) << text;
    }
}

} // namespace
