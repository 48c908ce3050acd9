#include "text/encoding.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

constexpr char kLocalCodePage[] = "CP936";
constexpr std::string_view kReplacement = "?";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

// One iconv descriptor per direction and thread, opened on first use: opening
// one costs far more than converting a short text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in+size) as it can, appending to out. Returns
    // the number of input bytes consumed; stops at the first sequence that
    // cannot be converted (or is incomplete). A descriptor that could not be
    // opened converts nothing.
    size_t convert(const char* in, size_t size, std::string& out) {
        if (!valid())
            return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t left = size;
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                break;
            if (errno != E2BIG)
                break;
        }
        return size - left;
    }

private:
    iconv_t cd_;
};

Converter& utf8ToGbk() {
    thread_local Converter converter(kLocalCodePage, "UTF-8");
    return converter;
}

Converter& gbkToUtf8() {
    thread_local Converter converter("UTF-8", kLocalCodePage);
    return converter;
}

Converter& utf16ToGbk() {
    thread_local Converter converter(kLocalCodePage, "UTF-16LE");
    return converter;
}

size_t asciiRunLength(const char* s, size_t size) {
    // Eight bytes at a time while none of them has its high bit set or is
    // zero; a word with either is finished byte by byte.
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    size_t i = 0;
    while (i + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, s + i, 8);
        if (((word | ((word - kOnes) & ~word)) & kHighBits) != 0)
            break;
        i += 8;
    }
    while (i < size && static_cast<unsigned char>(s[i]) < 0x80 && s[i] != '\0')
        ++i;
    return i;
}

// Converts the bytes, appending to out. Where the converter stops, the
// replacement goes out instead of the bytes that skipped(rest) counts (at
// least one), and converting goes on after them.
template <typename Skipped>
void convertReplacing(Converter& converter, std::string_view bytes, std::string_view replacement,
                      Skipped skipped, std::string& out) {
    size_t i = 0;
    while (i < bytes.size()) {
        i += converter.convert(bytes.data() + i, bytes.size() - i, out);
        if (i >= bytes.size())
            break;
        out.append(replacement);
        i += skipped(bytes.substr(i));
    }
}

// Converts a text up to its first zero byte, appending to out. Replies are
// mostly ASCII mark-up, which is the same in both code pages: such runs pass
// through as they stand, and only the runs between them are converted. With
// pairs, a run of odd length also takes the byte after it, which a GBK lead
// byte takes as its trail even where it is ASCII.
template <typename Skipped>
void convertText(Converter& converter, std::string_view text, bool pairs,
                 std::string_view replacement, Skipped skipped, std::string& out) {
    const char* s = text.data();
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        size_t run = asciiRunLength(s + i, size - i);
        out.append(s + i, run);
        i += run;
        if (i >= size || s[i] == '\0')
            break;
        size_t end = i;
        while (end < size && static_cast<unsigned char>(s[end]) >= 0x80)
            ++end;
        if (pairs && end < size && s[end] != '\0' && ((end - i) % 2) == 1)
            ++end;
        convertReplacing(converter, text.substr(i, end - i), replacement, skipped, out);
        i = end;
    }
}

} // namespace

Utf8Character firstUtf8Character(std::string_view utf8) {
    if (utf8.empty())
        return {};
    auto byteAt = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char b = byteAt(0);
    size_t length;
    char32_t min;
    if (b < 0x80)
        return {b, 1};
    if ((b & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return {};
    }
    if (utf8.size() < length)
        return {};
    char32_t cp = b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byteAt(i) & 0xC0) != 0x80)
            return {};
        cp = (cp << 6) | (byteAt(i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {};
    return {cp, length};
}

std::string utf8ToLocal(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // A character GBK cannot show, or bytes that are no UTF-8: one "?" for the
    // whole sequence, or for the single stray byte.
    convertText(
        utf8ToGbk(), utf8, false, kReplacement,
        [](std::string_view rest) {
            size_t length = firstUtf8Character(rest).length;
            return length ? length : 1;
        },
        out);
    return out;
}

std::string utf8BufferToLocal(std::string&& utf8) {
    // The leading ASCII run is its own conversion; only what follows it is
    // converted into fresh room and put after it.
    const size_t run = asciiRunLength(utf8.data(), utf8.size());
    if (run == utf8.size() || utf8[run] == '\0') {
        utf8.resize(run);
        return std::move(utf8);
    }
    std::string rest = utf8ToLocal(std::string_view(utf8).substr(run));
    utf8.resize(run);
    utf8.append(rest);
    return std::move(utf8);
}

std::string wideToLocal(std::u16string_view wide) {
    wide = wide.substr(0, wide.find(u'\0'));
    std::string out;
    out.reserve(wide.size() * 2);
    // An unpaired surrogate or a character outside GBK: one "?" for the unit,
    // or for the pair.
    const std::string_view bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    convertReplacing(
        utf16ToGbk(), bytes, kReplacement,
        [&](std::string_view rest) -> size_t {
            const std::u16string_view units = wide.substr(wide.size() - rest.size() / 2);
            const bool pair = units.size() >= 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF &&
                              units[1] >= 0xDC00 && units[1] <= 0xDFFF;
            return pair ? 4 : 2;
        },
        out);
    return out;
}

std::string localToUtf8(std::string_view local) {
    std::string out;
    out.reserve(local.size() + local.size() / 2);
    // Each byte that is no GBK becomes U+FFFD.
    convertText(
        gbkToUtf8(), local, true, kUtf8Replacement, [](std::string_view) { return size_t{1}; },
        out);
    return out;
}
