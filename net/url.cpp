#include "net/url.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// Lower-cases ASCII letters only, stepping over the trail byte of each GBK
// double-byte character so that it is never mistaken for a letter.
std::string lowerLocal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
        } else {
            out += lowerAscii(text[i]);
        }
    }
    return out;
}

// Scheme, host and port as written: after "http://" up to the next "/", or,
// without that scheme, everything before the first "/".
std::string_view authorityOf(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    size_t start = 0;
    if (url.size() >= scheme.size() && equalsNoCase(url.substr(0, scheme.size()), scheme))
        start = scheme.size();
    size_t slash = url.find('/', start);
    if (slash == std::string_view::npos)
        return url.substr(start);
    return url.substr(start, slash - start);
}

// The integer part of the text's leading number: blanks and a sign may come
// first, a fraction or exponent may follow, anything else ends it.
int leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    if (i < text.size() &&
        !(text[i] == '-' || text[i] == '.' || (text[i] >= '0' && text[i] <= '9')))
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                        std::chars_format::general);
    (void)end;
    if (error != std::errc() || !std::isfinite(value))
        return 0;
    value = std::trunc(value);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

size_t findNoCase(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size())
        return std::string_view::npos;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        if (equalsNoCase(haystack.substr(i, needle.size()), needle))
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string hostOfUrl(std::string_view url) {
    std::string_view authority = authorityOf(url);
    return lowerLocal(authority.substr(0, authority.find(':')));
}

int portOfUrl(std::string_view url) {
    std::string_view authority = authorityOf(url);
    size_t colon = authority.find(':');
    if (colon == std::string_view::npos)
        return 80;
    return leadingInteger(authority.substr(colon + 1));
}

std::string pathOfUrl(std::string_view url) {
    size_t host = findNoCase(url, hostOfUrl(url));
    if (host == std::string_view::npos)
        return "/";
    size_t slash = url.find('/', host);
    if (slash == std::string_view::npos)
        return "/";
    return std::string(url.substr(slash));
}
