#include "text/digest.h"

#include <array>
#include <openssl/evp.h>

#include "text/encoding.h"
#include "text/hex.h"

namespace {

using Digest = std::array<unsigned char, 16>;

// The low 8 bits of each UTF-16 unit of a UTF-8 text; a byte that starts no
// valid sequence counts as one character of its own.
std::string lowBytesOfCharacters(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        Utf8Character c = firstUtf8Character(utf8.substr(i));
        char32_t cp = c.length ? c.codePoint : static_cast<unsigned char>(utf8[i]);
        if (cp > 0xFFFF) { // two units, a surrogate pair
            cp -= 0x10000;
            out.push_back(static_cast<char>((0xD800 + (cp >> 10)) & 0xFF));
            out.push_back(static_cast<char>((0xDC00 + (cp & 0x3FF)) & 0xFF));
        } else {
            out.push_back(static_cast<char>(cp & 0xFF));
        }
        i += c.length ? c.length : 1;
    }
    return out;
}

Digest md5Of(std::string_view bytes) {
    Digest d{};
    // MD5() is deprecated in OpenSSL 3 but is the plain one-shot form of the
    // EVP interface; keep to EVP to stay warning-free.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned int size = 0;
    if (ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) &&
        EVP_DigestUpdate(ctx, bytes.data(), bytes.size()))
        EVP_DigestFinal_ex(ctx, d.data(), &size);
    EVP_MD_CTX_free(ctx);
    return d;
}

std::string_view bytesOf(const Digest& d) {
    return std::string_view(reinterpret_cast<const char*>(d.data()), d.size());
}

} // namespace

std::string md5Upper(std::string_view utf8) {
    return hexText(bytesOf(md5Of(lowBytesOfCharacters(utf8))));
}

std::string md5Thrice(std::string_view utf8) {
    Digest d = md5Of(lowBytesOfCharacters(utf8));
    for (int i = 0; i < 2; ++i)
        d = md5Of(bytesOf(d));
    return hexText(bytesOf(d));
}

std::string loginHash(std::string_view passwordDigest, std::string_view code) {
    std::string text(passwordDigest);
    for (char c : code)
        text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A')
                                            : c); // ASCII only, whatever the locale
    return md5Upper(text);
}
