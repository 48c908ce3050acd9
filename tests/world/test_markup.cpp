/*
 * Tests the markup helpers: hexReferences, which escapes text into hex character references,
 * parseForm, which reads a form body, and parseNumber, which reads a plain decimal.
 */
#include <gtest/gtest.h>

#include "world/markup.h"

using namespace world;

namespace {

// Letters, digits and spaces pass through. Every other character becomes &#x followed by four
// upper-case hex digits, a character beyond the first plane becomes two UTF-16 units, and each
// byte of a cut-off UTF-8 sequence becomes FFFD.
TEST(HexReferences, WritesCharactersThatCouldBreakTheMarkup) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "&#x4E2D;&#x6587;"}, // 中文
        {"a\"b'c&<>|", "a&#x0022;b&#x0027;c&#x0026;&#x003C;&#x003E;&#x007C;"},
        {"\xF0\x9F\x98\x80", "&#xD83D;&#xDE00;"}, // beyond the first plane: two units
        {"x\xE4\xB8", "x&#xFFFD;&#xFFFD;"},       // cut-off sequence
        {"\n", "&#x000A;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexReferences(c.in), c.out) << c.in;
}

// Escapes are decoded, but other bytes are kept raw. When a key repeats, the first value stays. A
// key without '=' is still present, and a bad or cut-off escape is kept literally.
TEST(ParseForm, ReadsRawGbkValuesAndDecodesPercentEscapes) {
    auto form = parseForm("words=a%26b%3Dc%2B%25d&note=0&type=1&words=second&empty=&flag&%zz=1");
    EXPECT_EQ(form["words"], "a&b=c+%d");
    EXPECT_EQ(form["type"], "1");
    EXPECT_EQ(form["empty"], "");
    EXPECT_TRUE(form.count("flag"));
    EXPECT_EQ(form["%zz"], "1");
    EXPECT_EQ(parseForm("w=\xD6\xD0%4")["w"], "\xD6\xD0%4"); // GBK bytes, stray %
    EXPECT_TRUE(parseForm("").empty());
}

// Signs, blanks, exponents and hex are refused. A 19-digit value is refused even though it would
// fit in a signed 64-bit integer, while 18 digits pass.
TEST(ParseNumber, AcceptsOnlyPlainDecimals) {
    EXPECT_EQ(parseNumber("0"), 0);
    EXPECT_EQ(parseNumber("123456789012345678"), 123456789012345678);
    for (const char* bad :
         {"", "-1", "+1", " 1", "1 ", "1e3", "NaN", "0x10", "1234567890123456789"})
        EXPECT_FALSE(parseNumber(bad)) << bad;
}

} // namespace
