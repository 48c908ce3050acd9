#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "net/url.h"

namespace {

struct UrlCase {
    std::string url;
    std::string host;
    int port;
    std::string path;
};

void PrintTo(const UrlCase& c, std::ostream* out) {
    *out << c.url;
}

class UrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTest, CutsHostPortAndPath) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(hostOfUrl(c.url), c.host);
    EXPECT_EQ(portOfUrl(c.url), c.port);
    EXPECT_EQ(pathOfUrl(c.url), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlTest,
    ::testing::Values(
        UrlCase{"http://Game.Example.com:8080/cgi-bin/x?a=1&b=2", "game.example.com", 8080,
                "/cgi-bin/x?a=1&b=2"},
        UrlCase{"HTTP://WWW.Example.COM", "www.example.com", 80, "/"},
        // A query right after the host is no path, and without a port it
        // stays part of the host.
        UrlCase{"http://host.example?x=1", "host.example?x=1", 80, "/"},
        UrlCase{"http://host.example:8080?x=1", "host.example", 8080, "/"},
        // Without "http://" the host is whatever precedes the first "/".
        UrlCase{"Game.Example/path?q=1", "game.example", 80, "/path?q=1"}, UrlCase{"", "", 80, "/"},
        // The port counts for its leading number; no number is port 0.
        UrlCase{"http://h.example:abc/x", "h.example", 0, "/x"},
        UrlCase{"http://h.example:/x", "h.example", 0, "/x"},
        UrlCase{"http://h.example:8080.9/x", "h.example", 8080, "/x"},
        UrlCase{"http://h.example:99999999999/", "h.example", 2147483647, "/"},
        // The path starts at the first "/" after the host, even where the
        // host's text recurs later or also occurs in the scheme.
        UrlCase{"http://example.com/see/example.com", "example.com", 80, "/see/example.com"},
        UrlCase{"http://a.example/x/http://b.example/", "a.example", 80, "/x/http://b.example/"},
        UrlCase{"http://h/x", "h", 80, "/x"},
        UrlCase{"http://HTTP:8080/cgi-bin/x", "http", 8080, "/cgi-bin/x"},
        UrlCase{"http://:80/x", "", 80, "/x"},
        // Only ASCII letters are lowered; the trail byte 0x41 of a GBK
        // character stays as it is.
        UrlCase{"http://AB\xC4\x41.example/", "ab\xC4\x41.example", 80, "/"}));

// Where a request goes: the cuts above put together again, or nothing for a
// URL that could move the request elsewhere or break its head.
TEST(RequestTarget, RebuildsTheUrlOrRefusesIt) {
    const struct {
        std::string url;
        std::optional<std::string> target;
    } cases[] = {
        {"HTTP://Game.Example:8080/a b/x?q= 1#f", "http://game.example:8080/a%20b/x?q=%201#f"},
        {"http://h.example:80/x", "http://h.example/x"},
        {"http://h.example:abc/x", "http://h.example/x"},
        {"h.example", "http://h.example/"},
        {"http://user@h.example/", std::nullopt},
        {"http://h.example/a\r\nX-Injected: 1", std::nullopt},
        {"http://h.example/a\x7F", std::nullopt},
        {"http://:80/x", std::nullopt},
        {"http://h.example?q=1", std::nullopt},
        {"http://h.example:70000/", std::nullopt},
        {"http://h.example:-1/", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(requestTargetOfUrl(c.url), c.target) << c.url;
}

// Whether a redirect keeps to the server of the request: whatever could be
// read as naming another host counts as leaving it.
TEST(RedirectTarget, StaysOnTheServerOrLeavesIt) {
    const std::string url = "http://game.example:8080/cgi-bin/page";
    const struct {
        const char* location;
        bool stays;
    } cases[] = {
        {"/other?x=1", true},
        {"next.html", true},
        {"?page=2", true},
        {"  /padded  ", true},
        {"http://game.example:8080/x", true},
        {"HTTP://GAME.example:8080", true},
        {"//game.example:8080/x", true},
        {"http://game.example/x", false},
        {"http://game.example:8081/x", false},
        {"http://elsewhere.example:8080/x", false},
        {"//elsewhere.example:8080/x", false},
        {"https://game.example:8080/x", false},
        {"ftp://game.example:8080/x", false},
        {"http://game.example:8080@elsewhere.example/", false},
        {"http://elsewhere.example#@game.example:8080/", false},
        {"http://game.example:8080x/", false},
        {"http:game.example:8080/", false},
        {"\\\\elsewhere.example/", false},
        {"/\\elsewhere.example/", false},
        {"/x\r\nSet-Cookie: a=1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redirectStaysOnServer(url, c.location), c.stays) << c.location;
    EXPECT_TRUE(redirectStaysOnServer("http://h.example/", "http://H.example:80/"));
}

TEST(ProxyUrl, EmptyMeansDirectAndControlBytesAreRefused) {
    EXPECT_EQ(proxyUrlOf(""), "");
    EXPECT_EQ(proxyUrlOf("127.0.0.1:8080"), "http://127.0.0.1:8080");
    EXPECT_EQ(proxyUrlOf("127.0.0.1:8080\r\nX: 1"), std::nullopt);
}

} // namespace
