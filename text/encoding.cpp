#include "text/encoding.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

constexpr char kLocalCodePage[] = "CP936";
constexpr char kReplacement = '?';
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
    // cannot be converted (or is incomplete).
    size_t convert(const char* in, size_t size, std::string& out) {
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
    const char* s = utf8.data();
    size_t size = utf8.size();
    size_t i = 0;
    Converter& converter = utf8ToGbk();
    while (i < size) {
        // Replies are mostly ASCII mark-up; pass such runs through as they stand.
        size_t run = asciiRunLength(s + i, size - i);
        out.append(s + i, run);
        i += run;
        if (i >= size || s[i] == '\0')
            break;
        size_t end = i;
        while (end < size && static_cast<unsigned char>(s[end]) >= 0x80)
            ++end;
        while (i < end) {
            i += converter.valid() ? converter.convert(s + i, end - i, out) : 0;
            if (i >= end)
                break;
            // A character GBK cannot show, or bytes that are no UTF-8: one "?"
            // for the whole sequence, or for the single stray byte.
            size_t length = firstUtf8Character(utf8.substr(i, end - i)).length;
            out.push_back(kReplacement);
            i += length ? length : 1;
        }
    }
    return out;
}

std::string wideToLocal(std::u16string_view wide) {
    size_t units = wide.find(u'\0');
    if (units == std::u16string_view::npos)
        units = wide.size();
    std::string out;
    out.reserve(units * 2);
    Converter& converter = utf16ToGbk();
    size_t i = 0;
    while (i < units) {
        const char* bytes = reinterpret_cast<const char*>(wide.data() + i);
        size_t consumed = converter.valid() ? converter.convert(bytes, (units - i) * 2, out) : 0;
        i += consumed / 2;
        if (i >= units)
            break;
        // An unpaired surrogate or a character outside GBK.
        bool pair = i + 1 < units && wide[i] >= 0xD800 && wide[i] <= 0xDBFF &&
                    wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
        out.push_back(kReplacement);
        i += pair ? 2 : 1;
    }
    return out;
}

std::string localToUtf8(std::string_view local) {
    std::string out;
    out.reserve(local.size() + local.size() / 2);
    const char* s = local.data();
    size_t size = local.size();
    size_t i = 0;
    Converter& converter = gbkToUtf8();
    while (i < size) {
        size_t run = asciiRunLength(s + i, size - i);
        out.append(s + i, run);
        i += run;
        if (i >= size || s[i] == '\0')
            break;
        size_t end = i;
        while (end < size && static_cast<unsigned char>(s[end]) >= 0x80)
            ++end;
        // A lead byte takes the next byte as its trail, which may be ASCII.
        if (end < size && s[end] != '\0' && ((end - i) % 2) == 1)
            ++end;
        while (i < end) {
            i += converter.valid() ? converter.convert(s + i, end - i, out) : 0;
            if (i >= end)
                break;
            out.append(kUtf8Replacement);
            ++i;
        }
    }
    return out;
}
