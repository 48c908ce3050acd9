#pragma once

#include <string>
#include <string_view>

// Hexadecimal digits, both ways.

// The value of a hexadecimal digit, -1 for any other character. Inline: a
// friend list's nicknames hold some 400,000 digits.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class HexCase { Upper, Lower };

// Two digits per byte, high half first: "\x0F\xA0" gives "0FA0" (or "0fa0").
std::string hexText(std::string_view bytes, HexCase letters = HexCase::Upper);
