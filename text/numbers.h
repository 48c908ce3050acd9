#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers and date-times read from the texts of replies and list cells, the
// way the window's number commands read them: what the text starts with
// counts, and a text that starts with no number is 0.

// The decimal number at the start of a text, after leading blanks: an
// optional sign, digits with an optional fraction and an optional exponent
// ("12.5kg" is 12.5, " -3" is -3, "abc", "" and "0x1F"'s "x" onward give 0
// and 0). Hexadecimal, "inf" and "nan" are not numbers here.
double textToNumber(std::string_view text);

// textToNumber rounded toward zero ("123.9" is 123, "12万3456" is 12).
int64_t textToInteger(std::string_view text);

// A number written as settings, options and forms take one, strictly:
// decimal digits and nothing else (no sign, no blanks), at least one and at
// most `maxDigits` (up to 18). Anything else gives no result.
std::optional<int64_t> decimalDigits(std::string_view text, size_t maxDigits);

// The date-time a text denotes as a serial day count (days since 1899-12-30,
// the time of day as the fraction). Accepts the forms this program writes and
// shows: "2026-12-12", "2026/12/12" and "2026年12月12日", each optionally
// followed by a time "10:20", "10:20:30" or "10时20分30秒"; or a time alone.
// Anything else, or a date that does not exist, gives 0.
double textToDateSerial(std::string_view text);
