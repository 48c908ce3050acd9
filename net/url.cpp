#include "net/url.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "text/support.h"

namespace {

// Scheme, host and port as written: after "http://" up to the next "/", or,
// without that scheme, everything before the first "/".
std::string_view authorityOf(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    size_t start = 0;
    if (url.size() >= scheme.size() && equalsIgnoringCase(url.substr(0, scheme.size()), scheme))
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

} // namespace

std::string hostOfUrl(std::string_view url) {
    std::string_view authority = authorityOf(url);
    return lowerAsciiLetters(authority.substr(0, authority.find(':')));
}

int portOfUrl(std::string_view url) {
    std::string_view authority = authorityOf(url);
    size_t colon = authority.find(':');
    if (colon == std::string_view::npos)
        return 80;
    return leadingInteger(authority.substr(colon + 1));
}

std::string pathOfUrl(std::string_view url) {
    size_t host = findIgnoringCase(url, hostOfUrl(url));
    if (host == std::string_view::npos)
        return "/";
    size_t slash = url.find('/', host);
    if (slash == std::string_view::npos)
        return "/";
    return std::string(url.substr(slash));
}
