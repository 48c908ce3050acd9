// The code page conversions, over bytes as a reply or a list cell may hold
// them. Beyond not failing, each conversion keeps what it says: a zero byte
// ends the text, localToUtf8 writes well-formed UTF-8, and a character read
// from UTF-8 is one well-formed sequence. The only losses the two directions
// allow are bytes that are no GBK (U+FFFD) and characters GBK cannot show
// ("?"), so GBK text without invalid bytes comes back unchanged from UTF-8.
#include "text/encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/check.h"

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string utf8Of(char32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Every character of the text read with firstUtf8Character: each one the
// shortest encoding of a scalar value. False at the first byte that starts
// no character.
bool isWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Character c = firstUtf8Character(text);
        if (c.length == 0)
            return false;
        text.remove_prefix(c.length);
    }
    return true;
}

std::string_view upToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        const Utf8Character c = firstUtf8Character(rest);
        FUZZ_CHECK(c.length <= 4 && c.length <= rest.size());
        if (c.length > 0) {
            FUZZ_CHECK(c.codePoint <= 0x10FFFF && (c.codePoint < 0xD800 || c.codePoint > 0xDFFF));
            FUZZ_CHECK(rest.substr(0, c.length) == utf8Of(c.codePoint));
        }
    }

    const std::string local = utf8ToLocal(text);
    FUZZ_CHECK(local.find('\0') == std::string::npos);
    FUZZ_CHECK(local == utf8ToLocal(upToZero(text)));

    const std::string utf8 = localToUtf8(text);
    FUZZ_CHECK(utf8.find('\0') == std::string::npos);
    FUZZ_CHECK(utf8 == localToUtf8(upToZero(text)));
    FUZZ_CHECK(isWellFormedUtf8(utf8));
    if (utf8.find(kReplacementCharacter) == std::string::npos)
        FUZZ_CHECK(utf8ToLocal(utf8) == upToZero(text));

    // The same bytes as UTF-16 units, low byte first, as a wide text.
    std::u16string wide;
    for (size_t at = 0; at + 1 < size; at += 2)
        wide += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    const std::string fromWide = wideToLocal(wide);
    FUZZ_CHECK(fromWide.find('\0') == std::string::npos);
    return 0;
}
