#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between the game's UTF-8 replies and the program's local code
// page. The local code page is always 936 (GBK): every text inside the program
// is a std::string of GBK bytes, whatever the machine's locale.
//
// None of these fail: invalid UTF-8 and characters that GBK cannot show both
// become "?", and a zero byte (or zero unit) ends the text.

// UTF-8 bytes as received to a GBK text.
std::string utf8ToLocal(std::string_view utf8);
// The same, reusing the received bytes' own buffer: a reply is mostly ASCII
// mark-up, which stays where it is, so a reply of megabytes is neither copied
// nor given fresh memory.
std::string utf8BufferToLocal(std::string&& utf8);

// UTF-16 units (up to the first zero unit) to a GBK text.
std::string wideToLocal(std::u16string_view wide);

// GBK text to UTF-8, for showing a text in the window toolkit or writing it
// into a UTF-8 reply. Bytes that are not valid GBK become U+FFFD.
std::string localToUtf8(std::string_view local);

// One character read from the start of a UTF-8 text.
struct Utf8Character {
    char32_t codePoint = 0;
    size_t length = 0; // 1 to 4 bytes; 0 when the text starts with no character
};

// The character at the start of the text. Length 0 when the text is empty or
// its first bytes are no well-formed sequence: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a value past U+10FFFF.
Utf8Character firstUtf8Character(std::string_view utf8);
