#include "game/login_protocol.h"

#include <array>
#include <cstdint>
#include <openssl/evp.h>

#include "game/form_body.h"
#include "text/encoding.h"

namespace {

using Digest = std::array<unsigned char, 16>;

Digest md5(std::string_view bytes) {
    Digest digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::string upperHex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    for (unsigned char b : digest) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

// The low eight bits of each UTF-16 unit of a GBK text: what the login page's
// script feeds to MD5. ASCII text stays as it is.
std::string scriptBytes(std::string_view text) {
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(text);

    std::string utf8 = localToUtf8(text);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (cp > 0xFFFF) { // a surrogate pair: two units
            cp -= 0x10000;
            out.push_back(static_cast<char>((0xD800 + (cp >> 10)) & 0xFF));
            out.push_back(static_cast<char>((0xDC00 + (cp & 0x3FF)) & 0xFF));
        } else {
            out.push_back(static_cast<char>(cp & 0xFF));
        }
    }
    return out;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

std::string_view trimSpaces(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

std::string md5Hex(std::string_view text) {
    return upperHex(md5(scriptBytes(text)));
}

std::string md5Triple(std::string_view text) {
    Digest digest = md5(scriptBytes(text));
    for (int round = 0; round < 2; ++round)
        digest = md5(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    return upperHex(digest);
}

std::string loginHashFromDigest(std::string_view passwordDigest, std::string_view code) {
    return md5Hex(std::string(passwordDigest) + upperAscii(trimSpaces(code)));
}

std::string computeLoginPassword(std::string_view password, std::string_view code) {
    return loginHashFromDigest(md5Triple(trimSpaces(password)), code);
}

std::string loginSuccessAddress(std::string_view imageServerUrl) {
    std::string plain = std::string(imageServerUrl) + "/voxahome_v2/parker/loginok.html?ret=1";
    std::string out;
    for (char c : plain) {
        switch (c) {
        case ':':
            out.append("%3A");
            break;
        case '/':
            out.append("%2F");
            break;
        case '?':
            out.append("%3F");
            break;
        case '=':
            out.append("%3D");
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string buildLoginBody(std::string_view successAddress, std::string_view account,
                           std::string_view passwordHash, std::string_view code) {
    return FormBody()
        .add("u1", successAddress)
        .add("fp", "loginerroralert")
        .add("h", "1")
        .addTyped("u", trimSpaces(account))
        .add("p", passwordHash)
        .addTyped("verifycode", trimSpaces(code))
        .add("aid", "15000101")
        .add("from_ui", "1")
        .text();
}

bool isLoginSuccess(std::string_view reply) {
    static const std::string success = utf8ToLocal("登陆成功");
    return reply.find(success) != std::string_view::npos;
}
