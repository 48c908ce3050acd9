#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Small operations on texts, byte strings and numbers whose rules differ from
// what C++ offers out of the box.

// An ASCII capital in lower case; every other byte, GBK's included, stays as
// it is, whatever the locale.
char lowerAscii(char c);

// Equal but for the case of ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Where needle first occurs in haystack, the case of ASCII letters aside;
// std::string_view::npos when it does not. An empty needle is found at 0.
size_t findIgnoringCase(std::string_view haystack, std::string_view needle);

// A GBK text with its ASCII letters lower-cased. The trail byte of a
// double-byte character may look like a letter and stays as it is.
std::string lowerAsciiLetters(std::string_view text);

// The text without the leading and trailing bytes listed in `blanks`.
std::string_view trimSpaces(std::string_view text, std::string_view blanks = " ");

// Compares two texts byte by byte as unsigned values: 0 when equal, otherwise
// -1 or +1 by the first differing byte (a text that is a prefix of the other
// comes first). A missing text counts as the empty text, so it equals the
// empty text and comes before any other.
int compareTexts(std::string_view a, std::string_view b);
int compareTexts(const char* a, const char* b);

// Rounds toward zero. Values beyond the 64-bit range give the nearest limit,
// and NaN gives 0.
int64_t truncateToInteger(double value);

// a + b and a - b, where a result beyond the 64-bit range gives the nearest
// limit: the game's figures may be as large as a reply cares to make them.
int64_t saturatingAdd(int64_t a, int64_t b);
int64_t saturatingSubtract(int64_t a, int64_t b);
