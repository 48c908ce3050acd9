#pragma once

#include <string>
#include <string_view>

// Hexadecimal digits, both ways.

// The value of a hexadecimal digit, -1 for any other character.
int hexDigitValue(char c);

enum class HexCase { Upper, Lower };

// Two digits per byte, high half first: "\x0F\xA0" gives "0FA0" (or "0fa0").
std::string hexText(std::string_view bytes, HexCase letters = HexCase::Upper);
