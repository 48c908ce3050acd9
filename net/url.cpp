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

bool redirectStaysOnServer(std::string_view url, std::string_view location) {
    location = trimSpaces(location, " \t");
    if (location.empty() || hasControlBytes(location))
        return false;
    constexpr std::string_view scheme = "http://";
    std::string_view rest;
    if (location.substr(0, 2) == "//") {
        rest = location.substr(2);
    } else if (location.size() >= scheme.size() &&
               equalsIgnoringCase(location.substr(0, scheme.size()), scheme)) {
        rest = location.substr(scheme.size());
    } else {
        // A ":" before the path names a scheme; a leading backslash is read
        // as a slash by some.
        const size_t colon = location.find(':');
        const size_t pathStart = location.find_first_of("/?#");
        if (colon != std::string_view::npos &&
            (pathStart == std::string_view::npos || colon < pathStart))
            return false;
        return location[0] != '\\' && location.substr(0, 2) != "/\\";
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty())
        return false;
    for (char c : host) {
        if (!isHostChar(c))
            return false;
    }
    int port = 80;
    if (colon != std::string_view::npos && colon + 1 < authority.size()) {
        const std::string_view digits = authority.substr(colon + 1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (error != std::errc() || end != digits.data() + digits.size() || digits.size() > 5 ||
            port < 1 || port > 65535)
            return false;
    }
    const int urlPort = portOfUrl(url);
    return lowerAsciiLetters(host) == hostOfUrl(url) && port == (urlPort == 0 ? 80 : urlPort);
}

std::optional<std::string> proxyUrlOf(std::string_view hostPort) {
    if (hostPort.empty())
        return std::string();
    if (hasControlBytes(hostPort))
        return std::nullopt;
    return "http://" + std::string(hostPort);
}
