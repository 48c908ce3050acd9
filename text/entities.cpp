#include "text/entities.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "text/encoding.h"
#include "text/support.h"

namespace {

constexpr std::string_view kMarker = "&#x";

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A two-character reference: one byte, the low eight bits of the digits' value.
// A reference to 00 adds nothing, as a zero byte would end the text.
void appendByteReference(std::string_view digits, std::string& out) {
    char byte = static_cast<char>(parseHexDigits(digits) & 0xFF);
    if (byte != '\0')
        out.push_back(byte);
}

// The GBK text of one UTF-16 unit, remembered per unit for the whole
// process: the nicknames of a long friend list repeat a few thousand
// characters, and converting each occurrence afresh costs more than the rest
// of reading it. Lists are read on several threads, each of which may fill an
// entry; they all write the same value, so a plain atomic store will do.
void appendUnitToLocal(char16_t unit, std::string& out) {
    // An entry: bit 31 set once known, the byte count in bits 16 to 17, the
    // bytes in bits 0 to 15 (first byte low).
    static std::atomic<uint32_t> known[0x10000];
    constexpr uint32_t kKnown = 0x80000000u;
    uint32_t entry = known[unit].load(std::memory_order_relaxed);
    if ((entry & kKnown) == 0) {
        const char16_t units[] = {unit, 0};
        const std::string local = wideToLocal(std::u16string_view(units, 2));
        // One unit gives at most a two-byte character; anything longer is
        // not remembered.
        if (local.size() > 2) {
            out.append(local);
            return;
        }
        entry = kKnown | static_cast<uint32_t>(local.size()) << 16;
        for (size_t k = 0; k < local.size(); ++k)
            entry |= static_cast<uint32_t>(static_cast<unsigned char>(local[k])) << (8 * k);
        known[unit].store(entry, std::memory_order_relaxed);
    }
    // Byte by byte: a library copy of one or two bytes costs more than they do.
    const uint32_t size = entry >> 16 & 0x3;
    if (size > 0)
        out.push_back(static_cast<char>(entry & 0xFF));
    if (size > 1)
        out.push_back(static_cast<char>(entry >> 8 & 0xFF));
}

// A unit reference's value: printable ASCII as its byte, anything else by
// the remembered characters.
void appendUnit(uint32_t value, std::string& out) {
    if (value > 0 && value < 0x80)
        out.push_back(static_cast<char>(value));
    else
        appendUnitToLocal(static_cast<char16_t>(value), out);
}

// Four hexadecimal digits at `digits`, read into value; false when one is
// no such digit.
bool fourHexDigits(const char* digits, uint32_t& value) {
    value = 0;
    for (int k = 0; k < 4; ++k) {
        const int digit = hexDigitValue(digits[k]);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

// The four characters of a unit reference: the common case, four hexadecimal
// digits, goes straight to the remembered characters.
void appendUnitReference(std::string_view digits, std::string& out) {
    uint32_t value = 0;
    if (fourHexDigits(digits.data(), value))
        appendUnit(value, out);
    else
        out.append(hexCodeToLocalChar(digits));
}

} // namespace

std::string decodeHexEntities(std::string_view text) {
    size_t marker = text.find(kMarker);
    if (marker == std::string_view::npos)
        return std::string(text);

    // Nicknames, the common case, fit in a short text without an allocation.
    std::string out;
    if (text.size() > 64)
        out.reserve(text.size());
    out.append(text.substr(0, marker));
    while (marker != std::string_view::npos) {
        size_t start = marker + kMarker.size();
        // The common reference, four hexadecimal digits and ";", read in
        // place: no marker can begin inside it, and a nickname's next
        // reference mostly follows right after it.
        uint32_t value = 0;
        if (start + 5 <= text.size() && text[start + 4] == ';' &&
            fourHexDigits(text.data() + start, value)) {
            appendUnit(value, out);
            const size_t after = start + 5;
            if (after == text.size())
                break;
            if (text.substr(after, kMarker.size()) == kMarker) {
                marker = after;
                continue;
            }
            marker = text.find(kMarker, after);
            out.append(
                text.substr(after, marker == std::string_view::npos ? marker : marker - after));
            continue;
        }
        size_t next = text.find(kMarker, start);
        std::string_view piece =
            text.substr(start, next == std::string_view::npos ? next : next - start);
        if (piece.size() >= 3 && piece[2] == ';') {
            appendByteReference(piece.substr(0, 2), out);
            out.append(piece.substr(3));
        } else if (piece.size() >= 5 && piece[4] == ';' && isAsciiAlnum(piece[0]) &&
                   isAsciiAlnum(piece[1]) && isAsciiAlnum(piece[2]) && isAsciiAlnum(piece[3])) {
            appendUnitReference(piece.substr(0, 4), out);
            out.append(piece.substr(5));
        } else {
            out.append(kMarker);
            out.append(piece);
        }
        marker = next;
    }
    if (out.empty())
        return std::string(text);
    return out;
}

int64_t parseHexDigits(std::string_view text) {
    // Each step runs in double precision and is truncated, so a text of more
    // than thirteen digits loses its low bits; references use two digits only.
    int64_t value = 0;
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z')
            b = static_cast<unsigned char>(b - 'a' + 'A');
        int digit = b <= '9' ? b - 48 : b - 55;
        value = truncateToInteger(static_cast<double>(value) * 16.0 + digit);
    }
    return value;
}

int64_t hexTextToInt(std::string_view text) {
    if (text.empty() || hexDigitValue(text.front()) < 0)
        return 0;
    uint32_t value = 0;
    for (char c : text) {
        int digit = hexDigitValue(c);
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

std::string hexCodeToLocalChar(std::string_view text) {
    uint32_t value = static_cast<uint32_t>(hexTextToInt(text));
    // ASCII is the same in GBK; reporter lists and nicknames carry plenty.
    if (value > 0 && value < 0x80)
        return std::string(1, static_cast<char>(value));
    if (value <= 0xFFFF) {
        std::string local;
        appendUnitToLocal(static_cast<char16_t>(value), local);
        return local;
    }
    const char16_t units[] = {static_cast<char16_t>(value & 0xFFFF),
                              static_cast<char16_t>(value >> 16), 0, 0};
    return wideToLocal(std::u16string_view(units, 4));
}
