#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace world {

// Writing game replies and reading request bodies.

// A UTF-8 text as the game writes nicknames, messages and news: every
// character outside printable ASCII, and every character that would end an
// attribute or open mark-up (" ' & < > |), becomes &#xHHHH; with four
// hexadecimal digits, one reference per UTF-16 unit.
std::string hexReferences(std::string_view utf8);

// Form fields of a request body: "a=1&b=2", values not percent-encoded except
// that %XX stands for one byte (the client writes "%", "&", "+" and "=" typed
// by the player that way). The first field of a name wins.
std::map<std::string, std::string> parseForm(std::string_view body);

// A decimal number of at most 18 digits and nothing else; no sign, no blanks.
std::optional<int64_t> parseNumber(std::string_view text);

} // namespace world
