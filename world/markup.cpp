/*
 * Turns UTF-8 text into the all-references form the game's replies use, and splits request bodies
 * into fields. hexReferences walks the bytes once, copying printable ASCII and writing every other
 * character as one or two &#xHHHH; references through appendReference. parseForm splits on '&' and
 * '=' and hands each value to percentDecoded. parseNumber passes its text to decimalDigits with an
 * 18-digit limit.
 */
#include "world/markup.h"

#include <cstdio>

#include "text/entities.h"
#include "text/hex.h"
#include "text/numbers.h"

namespace world {

namespace {

// Decodes %XX only when both following characters are hex digits; otherwise the '%' is copied and
// scanning goes on, so "%zz" passes through unchanged while "%26" becomes '&'.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexDigitValue(text[i + 1]);
            int lo = hexDigitValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Always four upper-case hex digits: the value is masked to 16 bits, so callers must split
// anything above U+FFFF first. '<' gives &#x003C;.
void appendReference(std::string& out, uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&#x%04X;", static_cast<unsigned>(cp & 0xFFFF));
    out += buffer;
}

} // namespace

std::string hexReferences(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == '"' || b == '\'' || b == '&' || b == '<' || b == '>' || b == '|')
                appendReference(out, b);
            else
                out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // The lead byte gives the sequence length; a continuation byte or a byte of 0xF8 and above
        // as lead gives 0 and is handled as invalid.
        size_t length = (b & 0xE0) == 0xC0   ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 0;
        bool valid = length != 0 && i + length <= utf8.size();
        // Keeps the payload bits of the lead byte, with mask 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. For é (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9, written &#x00E9;.
        uint32_t cp = valid ? b & (0x7F >> length) : 0;
        for (size_t k = 1; valid && k < length; ++k) {
            unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // A bad or cut-off sequence costs one byte and one U+FFFD. The bytes after it are read
        // again, so stray continuation bytes each give their own U+FFFD.
        if (!valid) {
            appendReference(out, 0xFFFD);
            ++i;
            continue;
        }
        // Beyond the first plane a character is written as its two UTF-16
        // units, since a reference names one unit.
        if (cp > 0xFFFF) {
            // For U+1F600: 0xF600 >> 10 = 0x3D and 0xF600 & 0x3FF = 0x200, giving
            // &#xD83D;&#xDE00;.
            appendReference(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendReference(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendReference(out, cp);
        }
        i += length;
    }
    return out;
}

std::map<std::string, std::string> parseForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // Runs while start <= size so that the pair after the last '&' is read. Empty pairs from "&&"
    // or a trailing '&' are skipped. "a=1&b=%26&a=2" gives a="1" and b="&".
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view pair = body.substr(start, end - start);
        size_t eq = pair.find('=');
        if (!pair.empty()) {
            // Names are not percent-decoded. A pair without '=' is kept with an empty value, and
            // emplace leaves an earlier field of the same name in place.
            std::string name(pair.substr(0, eq));
            std::string value =
                eq == std::string_view::npos ? "" : percentDecoded(pair.substr(eq + 1));
            fields.emplace(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return fields;
}

std::optional<int64_t> parseNumber(std::string_view text) {
    return decimalDigits(text, 18);
}

} // namespace world
