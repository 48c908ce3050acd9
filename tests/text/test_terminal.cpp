/*
 * Tests terminalSafeText, which turns each control character into "?": ESC, DEL, C0 bytes and
 * two-byte C1 characters alike. Printable UTF-8 passes through unchanged.
 */
#include <gtest/gtest.h>
#include <string>

#include "text/terminal.h"

namespace {

TEST(TerminalSafeText, ControlsBecomeQuestionMarksAndTextStays) {
    // Only the control byte or character itself is replaced, so an escape sequence's printable
    // tail stays as text. A cut or lone byte becomes one "?" per byte, and the next whole
    // character is kept.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text", "park 100001 ok", "park 100001 ok"},
        {"Chinese and a no-break space", "停车\xC2\xA0成功", "停车\xC2\xA0成功"},
        {"retitle (OSC 0, BEL)", "a\x1B]0;owned\x07z", "a?]0;owned?z"},
        {"clipboard (OSC 52, ST)", "\x1B]52;c;cm0gLXJm\x1B\\", "?]52;c;cm0gLXJm?\\"},
        {"clear screen", "\x1B[2J\x1B[H", "?[2J?[H"},
        {"line breaks, tab, NUL", std::string("a\r\nb\tc\0d", 8), "a??b?c?d"},
        {"DEL", "a\x7F", "a?"},
        {"C1 CSI, NEL and the last C1",
         "\xC2\x9B"
         "2J\xC2\x85\xC2\x9F",
         "?2J??"},
        {"a lone byte of 0x80 to 0x9F",
         "\x9B"
         "2J",
         "?2J"},
        {"a character cut short", "a\xE5\x81", "a??"},
        {"a lead byte without its continuation",
         "\xE5"
         "A",
         "?A"},
        {"four-byte character", "\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminalSafeText(c.text), c.shown) << c.name;
}

} // namespace
