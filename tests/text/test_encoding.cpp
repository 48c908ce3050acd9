#include <gtest/gtest.h>

#include "text/encoding.h"

namespace {

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Utf8ToLocal, ConvertsAndReplaces) {
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "<a b=\"1\"/>", "<a b=\"1\"/>"},
        {"cjk", "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"}, // 中文
        {"mixed", "x\xE4\xB8\xADy", "x\xD6\xD0y"},
        {"trailing zero", std::string("ab\0", 3), "ab"},
        {"zero inside ends the text", std::string("ab\0cd", 5), "ab"},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"truncated sequence at end", "a\xE4\xB8", "a??"},
        {"overlong encoding", "\xC0\xAF!",
         "??"
         "!"},
        {"not in GBK", "\xF0\x9F\x98\x80.", "?."}, // an emoji
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        // Long ASCII runs are passed on a word at a time; a zero or a
        // non-ASCII byte anywhere in a word must still be seen.
        {"long ascii", "<user uin=\"10001\" cash=\"5\">", "<user uin=\"10001\" cash=\"5\">"},
        {"zero late in a word", std::string("abcdefghijk\0mnopqrstuvw", 24), "abcdefghijk"},
        {"cjk late in a word", "abcdefghij\xE4\xB8\xADklmnopqrstu",
         "abcdefghij\xD6\xD0klmnopqrstu"},
    };
    // The form that reuses the received buffer gives the same texts.
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToLocal(c.input), c.expected) << c.name;
        EXPECT_EQ(utf8BufferToLocal(std::string(c.input)), c.expected) << c.name << ", in place";
    }
    {
        std::string zeroAfterCjk("\xE4\xB8\xAD\0x", 5);
        EXPECT_EQ(utf8BufferToLocal(std::move(zeroAfterCjk)), "\xD6\xD0");
    }
}

TEST(WideToLocal, StopsAtZeroAndReplaces) {
    EXPECT_EQ(wideToLocal(u"\u4E2DA"), "\xD6\xD0"
                                       "A");
    EXPECT_EQ(wideToLocal(std::u16string(u"ab\0cd", 5)), "ab");
    EXPECT_EQ(wideToLocal(u"\xD800x"), "?x");     // lone surrogate
    EXPECT_EQ(wideToLocal(u"\U0001F600!"), "?!"); // pair outside GBK
    EXPECT_EQ(wideToLocal(u""), "");
}

TEST(LocalToUtf8, RoundTripsAndMarksBadBytes) {
    const std::string gbk = "\xB3\xB5\xB3\xA1:\x81\x40|"; // 车场 then a pair with an ASCII trail
    EXPECT_EQ(utf8ToLocal(localToUtf8(gbk)), gbk);
    EXPECT_EQ(localToUtf8("ok"), "ok");
    EXPECT_EQ(localToUtf8("abcdefghij\xD6\xD0klmnopq"), "abcdefghij\xE4\xB8\xADklmnopq");
    EXPECT_EQ(localToUtf8(std::string("abcdefghij\0klmnopq", 18)), "abcdefghij");
    EXPECT_EQ(localToUtf8("a\xFF"), "a\xEF\xBF\xBD");
}

TEST(FirstUtf8Character, WellFormedSequencesOnly) {
    const struct {
        std::string_view text;
        char32_t codePoint;
        size_t length;
    } cases[] = {
        {"A\xE4", U'A', 1},
        {"\xE4\xB8\xAD!", U'\u4E2D', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"", 0, 0},
        {"\x80", 0, 0},             // a continuation byte first
        {"\xC3\x41", 0, 0},         // the second byte is no continuation
        {"\xE4\xB8", 0, 0},         // cut short
        {"\xC0\x80", 0, 0},         // overlong zero
        {"\xED\xA0\x80", 0, 0},     // a surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
    };
    for (const auto& c : cases) {
        Utf8Character got = firstUtf8Character(c.text);
        EXPECT_EQ(got.length, c.length) << c.text;
        if (c.length) {
            EXPECT_EQ(got.codePoint, c.codePoint) << c.text;
        }
    }
}

} // namespace
