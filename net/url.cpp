#include "net/url.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "text/support.h"

namespace {

// Where the host begins: after "http://", or at the start without that scheme.
size_t authorityStart(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() >= scheme.size() && equalsIgnoringCase(url.substr(0, scheme.size()), scheme))
        return scheme.size();
    return 0;
}

// Host and port as written: from authorityStart up to the next "/".
std::string_view authorityOf(std::string_view url) {
    const size_t start = authorityStart(url);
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

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

bool hasControlBytes(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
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
    // The host holds no "/", so the path's "/" is the first one from where the
    // host begins. Searching for the host's text instead would find a host
    // such as "h", "tp" or an empty one inside "http://" and take the
    // scheme's "//" for the path.
    size_t slash = url.find('/', authorityStart(url));
    if (slash == std::string_view::npos)
        return "/";
    return std::string(url.substr(slash));
}

std::optional<std::string> requestTargetOfUrl(std::string_view url) {
    if (hasControlBytes(url))
        return std::nullopt;
    std::string host = hostOfUrl(url);
    if (host.empty())
        return std::nullopt;
    for (char c : host) {
        if (!isHostChar(c))
            return std::nullopt;
    }
    int port = portOfUrl(url);
    if (port < 0 || port > 65535)
        return std::nullopt;
    std::string target = "http://";
    target += host;
    if (port != 0 && port != 80) {
        target += ':';
        target += std::to_string(port);
    }
    for (char c : pathOfUrl(url)) {
        if (c == ' ')
            target += "%20";
        else
            target += c;
    }
    return target;
}

std::optional<std::string> proxyUrlOf(std::string_view hostPort) {
    if (hostPort.empty())
        return std::string();
    if (hasControlBytes(hostPort))
        return std::nullopt;
    return "http://" + std::string(hostPort);
}
