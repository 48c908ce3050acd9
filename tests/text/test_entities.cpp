/*
 * Tests the decoding of &#x references into GBK text and the hexadecimal readers beneath it. Table
 * cases fix which marker pieces count as a reference and what each one becomes. A seeded random
 * pass checks that arbitrary mixes of marker bytes never decode to more bytes than went in. The
 * lower readers are tested on their own: one sums digit values unchecked, one reads leading hex
 * digits into 32 bits, and one turns a code into GBK characters.
 */
#include <gtest/gtest.h>
#include <random>

#include "text/encoding.h"
#include "text/entities.h"

namespace {

// One decoding case: a label for failure messages, the raw text, and the exact bytes expected
// back, built with utf8ToLocal wherever the result is GBK.
struct EntityCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(DecodeHexEntities, ReplacesReferencesAndKeepsTheRest) {
    // Trace for the unchecked two-digit case: each Z counts 35, ZZ sums to 0x253, and only its low
    // byte 0x53, an S, is kept. A reference to nothing drops out among other text, but a text made
    // only of such references comes back unchanged.
    const EntityCase cases[] = {
        {"no marker", "plain;text", "plain;text"},
        {"empty", "", ""},
        {"two characters", "&#x41;", "A"},
        {"four characters", "&#x4E2D;", utf8ToLocal("中")},
        {"lower-case digits", "&#x4e2d;&#x6587;", utf8ToLocal("中文")},
        {"text around references", "ab&#x41;cd&#x4E2D;ef", "abAcd" + utf8ToLocal("中") + "ef"},
        {"capital X is no marker", "&#X41;", "&#X41;"},
        {"semicolon fifth before the first marker", "abcd;&#x41;", "abcd;A"},
        {"two digits without semicolon", "a&#x41b", "a&#x41b"},
        {"marker at the end", "a&#x", "a&#x"},
        {"short piece", "&#x4;", "&#x4;"},
        {"three-character reference is none", "&#x4E2;x", "&#x4E2;x"},
        {"four characters with punctuation", "&#x4E-D;", "&#x4E-D;"},
        {"not all hexadecimal stops at the first other letter", "&#x4G2D;", "\x04"},
        {"no hexadecimal digit at all", "x&#xZZZZ;y", "xy"},
        {"reference to 0000 alone", "&#x0000;", "&#x0000;"},
        {"reference to 0000 among text", "a&#x0000;b", "ab"},
        {"byte above 7F stays one byte", "&#xB3;", "\xB3"},
        {"two-character digits are not checked", "&#xZZ;", "S"}, // 35*16+35 = 0x253
        {"reference to 00 adds nothing", "a&#x00;b", "ab"},
        {"separator sent encoded", "111&#x7C;222", "111|222"},
        {"unit GBK cannot show", "&#xD800;", "?"},
        {"adjacent markers", "&#x&#x41;", "&#xA"},
        // Texts of four-digit references only, as nicknames come.
        {"references only", "&#x5F20;&#x4E09;&#x0041;&#x0062;", utf8ToLocal("张三") + "Ab"},
        {"references only, one to 0000", "&#x0000;&#x0041;", "A"},
        {"references only, all to 0000", "&#x0000;&#x0000;", "&#x0000;&#x0000;"},
        {"references only, one not hexadecimal", "&#x4E2D;&#x4G2D;", utf8ToLocal("中") + "\x04"},
        {"a reference and eight bytes of text", "&#x4E2D;abcdefgh", utf8ToLocal("中") + "abcdefgh"},
        {"references only, one GBK cannot show", "&#x4E2D;&#xD800;", utf8ToLocal("中") + "?"},
        {"33 references",
         [] {
             // Thirty-three four-digit references, one more than 32, so a run longer than 32
             // references must decode too.
             std::string text;
             for (int k = 0; k < 33; ++k)
                 text += "&#x0041;";
             return text;
         }(),
         std::string(33, 'A')},
    };
    // Twice: the second time every unit has been met before.
    for (int time = 0; time < 2; ++time) {
        for (const auto& c : cases)
            EXPECT_EQ(decodeHexEntities(c.input), c.expected) << c.name << ", time " << time;
    }
}

// Nicknames and news texts come from the server as they are; any mix of
// marker pieces must decode without reading past the text (the sanitizer
// build checks that) and never grow beyond the input.
TEST(DecodeHexEntities, TakesArbitraryMarkup) {
    // The length 13 takes in the literal's own terminating zero, and another zero is appended, so
    // the texts mix marker pieces, high bytes and zero bytes.
    const std::string alphabet = std::string("&#x;0aFgZ|\xB3\xD6", 13) + std::string(1, '\0');
    std::mt19937 random(5);
    // A fixed seed makes the 2000 texts, each 0 to 23 bytes long, the same on every run, so a
    // failing text printed below can be replayed.
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        std::string decoded = decodeHexEntities(text);
        EXPECT_LE(decoded.size(), text.size()) << text;
    }
}

// No byte is refused: the total is multiplied by 16 before each byte's amount is added, so a
// garbled reference still yields some number instead of failing.
TEST(ParseHexDigits, SumsDigitValuesWithoutChecking) {
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"", 0},       {"41", 0x41}, {"ff", 0xFF}, {"7FFFFFFFFFFF", 0x7FFFFFFFFFFF},
        {"G", 16},     // 'G' - 55
        {"-", -3},     // '-' - 48
        {"1-", 13},    // 16 - 3
        {"\xB3", 124}, // a byte above 7F counts b - 55
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHexDigits(c.text), c.expected) << c.text;
    // Far too many digits must not be undefined behaviour: the value stops at the limit.
    EXPECT_EQ(parseHexDigits(std::string(40, 'F')), INT64_MAX);
}

// Unlike parseHexDigits, reading stops at the first byte that is no hex digit, so a sign, a space
// or a 0x prefix gives 0. The result is a signed 32-bit value, so FFFFFFFF reads as -1.
TEST(HexTextToInt, ReadsLeadingHexDigitsAsA32BitValue) {
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"", 0},
        {"41", 0x41},
        {"4e2D", 0x4E2D},
        {"4G2D", 4},
        {"G1", 0},
        {"-1", 0},
        {" 1", 0},
        {"0x10", 0},
        {"7FFFFFFF", INT32_MAX},
        {"FFFFFFFF", -1},
        {"80000000", INT32_MIN},
        {"123456789", 0x23456789}, // only the low 32 bits survive
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexTextToInt(c.text), c.expected) << c.text;
}

// Input is bare digits with no marker or semicolon; with eight digits the low four are written
// before the high four.
TEST(HexCodeToLocalChar, GivesOneGbkCharacter) {
    const EntityCase cases[] = {
        {"ascii", "0041", "A"},
        {"cjk", "4E2D", utf8ToLocal("中")},
        {"zero", "0000", ""},
        {"not hexadecimal", "ZZZZ", ""},
        {"private use area has no GBK form", "E000", "?"},
        {"high half follows the low half", "00420041", "AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexCodeToLocalChar(c.input), c.expected) << c.name;
}

} // namespace
