#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/hex.h" // the digits that references are written in

// The game server writes nicknames, messages and news texts with hexadecimal
// character references: "&#x" (lower-case x only), two or four characters and
// ";". Two characters stand for one byte, four for one UTF-16 unit that is
// shown as a GBK character.

// Replaces the character references of a GBK text. A marker that does not
// start a reference stays in the text as it stands. When nothing is left after
// decoding (the text was only a reference to 0000), the text comes back
// unchanged.
std::string decodeHexEntities(std::string_view text);

// Hexadecimal value of a text without checking its characters: after
// upper-casing, a digit counts b - '0' and any other byte b - 55, so letters
// beyond F and punctuation give digit values outside 0 to 15.
int64_t parseHexDigits(std::string_view text);

// Reads "0x" + text as a hexadecimal number: the hexadecimal digits from the
// start of the text up to the first other character. The value is taken
// modulo 2^32 and sign-extended from 32 bits. 0 when the text does not start
// with a hexadecimal digit.
int64_t hexTextToInt(std::string_view text);

// The GBK character for the UTF-16 unit(s) that the hexadecimal text names
// (low 16 bits first, then the high 16 bits when not zero); "?" for a unit GBK
// cannot show, the empty text for 0.
std::string hexCodeToLocalChar(std::string_view text);
