#include "text/entities.h"

#include <array>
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

// The GBK text of one UTF-16 unit, remembered per unit and thread: the
// nicknames of a long friend list repeat a few thousand characters, and
// converting each occurrence afresh costs more than the rest of reading it.
std::string unitToLocal(char16_t unit) {
    struct Known {
        uint8_t size = 0xFF; // 0xFF: not converted yet
        char bytes[2] = {};
    };
    thread_local std::unique_ptr<std::array<Known, 0x10000>> known;
    if (!known)
        known = std::make_unique<std::array<Known, 0x10000>>();
    Known& entry = (*known)[unit];
    if (entry.size == 0xFF) {
        const char16_t units[] = {unit, 0};
        const std::string local = wideToLocal(std::u16string_view(units, 2));
        // One unit gives at most a two-byte character; anything longer is
        // not remembered.
        if (local.size() > 2)
            return local;
        entry.size = static_cast<uint8_t>(local.size());
        local.copy(entry.bytes, local.size());
    }
    return std::string(entry.bytes, entry.size);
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
        size_t next = text.find(kMarker, start);
        std::string_view piece =
            text.substr(start, next == std::string_view::npos ? next : next - start);
        if (piece.size() >= 3 && piece[2] == ';') {
            appendByteReference(piece.substr(0, 2), out);
            out.append(piece.substr(3));
        } else if (piece.size() >= 5 && piece[4] == ';' && isAsciiAlnum(piece[0]) &&
                   isAsciiAlnum(piece[1]) && isAsciiAlnum(piece[2]) && isAsciiAlnum(piece[3])) {
            out.append(hexCodeToLocalChar(piece.substr(0, 4)));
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
    if (value <= 0xFFFF)
        return unitToLocal(static_cast<char16_t>(value));
    const char16_t units[] = {static_cast<char16_t>(value & 0xFFFF),
                              static_cast<char16_t>(value >> 16), 0, 0};
    return wideToLocal(std::u16string_view(units, 4));
}
