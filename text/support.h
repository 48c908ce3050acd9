#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Small operations on texts, byte strings and numbers whose rules differ from
// what C++ offers out of the box.

// Compares two texts byte by byte as unsigned values: 0 when equal, otherwise
// -1 or +1 by the first differing byte (a text that is a prefix of the other
// comes first). A missing text counts as the empty text, so it equals the
// empty text and comes before any other.
int compareTexts(std::string_view a, std::string_view b);
int compareTexts(const char* a, const char* b);

// Rounds toward zero. Values beyond the 64-bit range give the nearest limit,
// and NaN gives 0.
int64_t truncateToInteger(double value);

// All bytes of the parts in order, or no byte string (std::nullopt) when they
// hold no byte at all. A missing part is passed as an empty view.
std::optional<std::string> joinByteStrings(std::initializer_list<std::string_view> parts);
