#include "text/entities.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "text/encoding.h"
#include "text/hex.h"
#include "text/support.h"

namespace {

constexpr std::string_view kMarker = "&#x";

// The decoded text being made: characters go into a small buffer first and
// into the text a buffer at a time, as a nickname's are one or two bytes
// each and the text's own appending is a call per character.
class DecodedText {
public:
    void put(char c) {
        if (used_ == sizeof buffer_)
            flush();
        buffer_[used_++] = c;
    }
    void append(std::string_view text) {
        flush();
        text_.append(text);
    }
    bool empty() const { return used_ == 0 && text_.empty(); }
    std::string take() {
        flush();
        return std::move(text_);
    }
    void reserve(size_t size) { text_.reserve(size); }

private:
    void flush() {
        text_.append(buffer_, used_);
        used_ = 0;
    }

    std::string text_;
    char buffer_[32];
    size_t used_ = 0;
};

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A two-character reference: one byte, the low eight bits of the digits' value.
// A reference to 00 adds nothing, as a zero byte would end the text.
void appendByteReference(std::string_view digits, DecodedText& out) {
    char byte = static_cast<char>(parseHexDigits(digits) & 0xFF);
    if (byte != '\0')
        out.put(byte);
}

// The GBK text of one UTF-16 unit, remembered per unit for the whole
// process: the nicknames of a long friend list repeat a few thousand
// characters, and converting each occurrence afresh costs more than the rest
// of reading it. Lists are read on several threads, each of which may fill an
// entry; they all write the same value, so a plain atomic store will do.
//
// An entry: bit 31 set once known, the byte count in bits 16 to 17, the bytes
// in bits 0 to 15 (first byte low).
std::atomic<uint32_t> knownUnits[0x10000];
constexpr uint32_t kKnown = 0x80000000u;

// A unit met for the first time: converted, and remembered when it gives at
// most two bytes (all GBK gives); anything longer is appended here and gives
// no entry (0). Kept apart from the common case below.
[[gnu::noinline]] uint32_t learnUnit(char16_t unit, DecodedText& out) {
    const char16_t units[] = {unit, 0};
    const std::string local = wideToLocal(std::u16string_view(units, 2));
    if (local.size() > 2) {
        out.append(local);
        return 0;
    }
    uint32_t entry = kKnown | static_cast<uint32_t>(local.size()) << 16;
    for (size_t k = 0; k < local.size(); ++k)
        entry |= static_cast<uint32_t>(static_cast<unsigned char>(local[k])) << (8 * k);
    knownUnits[unit].store(entry, std::memory_order_relaxed);
    return entry;
}

// The characters of a known entry written at `to` (two bytes are written
// whatever the count), and their count.
size_t entryBytes(uint32_t entry, char* to) {
    to[0] = static_cast<char>(entry & 0xFF);
    to[1] = static_cast<char>(entry >> 8 & 0xFF);
    return entry >> 16 & 0x3;
}

void appendUnitToLocal(char16_t unit, DecodedText& out) {
    uint32_t entry = knownUnits[unit].load(std::memory_order_relaxed);
    if ((entry & kKnown) == 0) {
        entry = learnUnit(unit, out);
        if (entry == 0)
            return;
    }
    char bytes[2];
    const size_t size = entryBytes(entry, bytes);
    for (size_t k = 0; k < size; ++k)
        out.put(bytes[k]);
}

// Whether a unit reference's value stands for its own ASCII byte; any other
// unit goes by the remembered characters.
bool isAsciiUnit(uint32_t value) {
    return value > 0 && value < 0x80;
}

void appendUnit(uint32_t value, DecodedText& out) {
    if (isAsciiUnit(value))
        out.put(static_cast<char>(value));
    else
        appendUnitToLocal(static_cast<char16_t>(value), out);
}

// Four hexadecimal digits at `digits`, read into value; false when one is
// no such digit.
bool fourHexDigits(const char* digits, uint32_t& value) {
    // Each byte's digit value, 16 for no digit: four looked up and or-ed
    // together show at once whether all were digits.
    static constexpr auto kDigits = [] {
        std::array<uint8_t, 256> digits{};
        for (int c = 0; c < 256; ++c) {
            const int digit = hexDigitValue(static_cast<char>(c));
            digits[static_cast<size_t>(c)] = static_cast<uint8_t>(digit < 0 ? 16 : digit);
        }
        return digits;
    }();
    uint32_t all = 0;
    value = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t digit = kDigits[static_cast<unsigned char>(digits[k])];
        all |= digit;
        value = value << 4 | (digit & 0xF);
    }
    return all < 16;
}

// A text made only of four-digit unit references, as the game writes
// nicknames, each unit met before: decoded eight bytes at a time into out.
// False, out untouched, for any other text, which the general reading takes.
bool decodeUnitReferences(std::string_view text, std::string& out) {
    constexpr size_t kReference = 8; // "&#x" + four digits + ";"
    constexpr size_t kMostUnits = 32;
    const size_t units = text.size() / kReference;
    if (units == 0 || units > kMostUnits || text.size() % kReference != 0)
        return false;
    char local[2 * kMostUnits];
    size_t used = 0;
    for (const char* at = text.data(); at != text.data() + text.size(); at += kReference) {
        uint32_t value = 0;
        if (at[0] != '&' || at[1] != '#' || at[2] != 'x' || at[7] != ';' ||
            !fourHexDigits(at + 3, value))
            return false;
        if (isAsciiUnit(value)) {
            local[used++] = static_cast<char>(value);
            continue;
        }
        const uint32_t entry = knownUnits[value].load(std::memory_order_relaxed);
        if ((entry & kKnown) == 0)
            return false;
        used += entryBytes(entry, local + used);
    }
    // Nothing left (references to 0000 only): the text stands, as below.
    if (used == 0)
        out.assign(text);
    else
        out.assign(local, used);
    return true;
}

} // namespace

std::string decodeHexEntities(std::string_view text) {
    if (std::string decoded; decodeUnitReferences(text, decoded))
        return decoded;
    size_t marker = text.find(kMarker);
    if (marker == std::string_view::npos)
        return std::string(text);

    // Nicknames, the common case, fit in a short text without an allocation.
    DecodedText out;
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
            if (text.size() - after >= kMarker.size() && text[after] == kMarker[0] &&
                text[after + 1] == kMarker[1] && text[after + 2] == kMarker[2]) {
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
            // Four hexadecimal digits took the way above: these are letters or
            // digits, not all of them hexadecimal.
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
    return out.take();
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
    if (isAsciiUnit(value))
        return std::string(1, static_cast<char>(value));
    if (value <= 0xFFFF) {
        DecodedText local;
        appendUnitToLocal(static_cast<char16_t>(value), local);
        return local.take();
    }
    const char16_t units[] = {static_cast<char16_t>(value & 0xFFFF),
                              static_cast<char16_t>(value >> 16), 0, 0};
    return wideToLocal(std::u16string_view(units, 4));
}
