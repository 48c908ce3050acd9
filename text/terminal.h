#pragma once

#include <string>
#include <string_view>

// A UTF-8 text as it may go to a terminal: every C0 control character (line
// breaks and tabs included), DEL and every C1 control (U+0080 to U+009F)
// becomes "?", as does a byte that starts or continues no UTF-8 character, so
// that words from a server cannot move the cursor, retitle or clear the
// terminal, or write to its clipboard. Every other character stays as it is.
std::string terminalSafeText(std::string_view utf8);
