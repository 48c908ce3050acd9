#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "net/http.h"
#include "tests/net/loopback_servers.h"
#include "tests/support/web_server.h"
#include "text/pacing.h"

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

const std::string okReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

const std::string acceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
const std::string agentLine = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n";

// Waits, on a server's thread, until the condition holds: servers wait for
// the client's progress rather than sleeping for a time that a loaded machine
// might overrun. False after ten seconds, so that a client that never brings
// the condition about fails the test instead of hanging it.
bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HttpTest : public ::testing::Test {
protected:
    void TearDown() override {
        setMessagePump(nullptr);
        setHttpTimeouts({});
        setHttpProxy("");
    }
};

// ---- what goes on the wire -----------------------------------------------

struct WireCase {
    const char* name;
    std::string method;
    std::string body;
    std::string extraHeaders;
    // Expected request with "{url}" for the request URL and "{host}" for
    // host:port; the Host line follows the request line.
    std::string requestLine;
    std::string headersAfterHost;
};

void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

class WireTest : public HttpTest, public ::testing::WithParamInterface<WireCase> {};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_P(WireTest, SendsTheHeaderBlockInOrder) {
    const WireCase& c = GetParam();
    CaptureServer server(okReply);
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    std::string url = "http://" + host + "/cgi-bin/parker?a=1&b=%E4";

    HttpRequestOptions options;
    options.method = c.method;
    options.body = c.body;
    options.extraHeaders = c.extraHeaders;
    EXPECT_EQ(httpRequest(url, options), "ok");

    auto expand = [&](const std::string& text) {
        return replaceAll(replaceAll(text, "{url}", url), "{host}", host);
    };
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], expand(c.requestLine + "\r\nHost: {host}\r\n" + c.headersAfterHost));
}

const std::string defaultsForUrl = acceptLine + "Referer: {url}\r\nAccept-Language: zh-cn\r\n";

INSTANTIATE_TEST_SUITE_P(
    Requests, WireTest,
    ::testing::Values(
        WireCase{"Get", "", "", "", "GET /cgi-bin/parker?a=1&b=%E4 HTTP/1.1",
                 agentLine + defaultsForUrl + "\r\n"},
        WireCase{"OtherMethodIsGet", "PUT", "ignored", "", "GET /cgi-bin/parker?a=1&b=%E4 HTTP/1.1",
                 agentLine + defaultsForUrl + "\r\n"},
        // The body goes unchanged: GBK bytes, a zero byte, no percent-encoding.
        WireCase{"Post", "POST", "nick=\xC4\xE3\xBA\xC3&x=a b\0c"s, "",
                 "POST /cgi-bin/parker?a=1&b=%E4 HTTP/1.1",
                 agentLine + defaultsForUrl +
                     "Content-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 17\r\n\r\nnick=\xC4\xE3\xBA\xC3&x=a b\0c"s},
        WireCase{"LowerCasePost", "post", "a=1", "", "POST /cgi-bin/parker?a=1&b=%E4 HTTP/1.1",
                 agentLine + defaultsForUrl +
                     "Content-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 3\r\n\r\na=1"},
        WireCase{"EmptyPostHasNoContentHeaders", "POST", "", "",
                 "POST /cgi-bin/parker?a=1&b=%E4 HTTP/1.1", agentLine + defaultsForUrl + "\r\n"},
        // Caller lines come first; a default the block already names, in any
        // letter case, is not added again.
        WireCase{"ExtraHeadersReplaceDefaults", "", "",
                 "X-Token: 7\r\naccept-language: en-us\r\nREFERER: http://elsewhere/\r\n",
                 "GET /cgi-bin/parker?a=1&b=%E4 HTTP/1.1",
                 agentLine +
                     "X-Token: 7\r\naccept-language: en-us\r\nREFERER: http://elsewhere/\r\n" +
                     acceptLine + "\r\n"},
        // The length always matches the body actually sent.
        WireCase{"CallerContentLengthIgnored", "POST", "a=1", "Content-Length: 999\r\n",
                 "POST /cgi-bin/parker?a=1&b=%E4 HTTP/1.1",
                 agentLine + defaultsForUrl +
                     "Content-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 3\r\n\r\na=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, CompletedHeaderBlockIsHandedBack) {
    CaptureServer server(okReply);
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/p";
    std::string block;
    HttpRequestOptions options;
    options.method = "POST";
    options.body = "k=v";
    options.extraHeaders = "X-A: 1\r\n";
    options.completedHeaders = &block;
    httpRequest(url, options);
    EXPECT_EQ(block, "X-A: 1\r\n" + acceptLine + "Referer: " + url +
                         "\r\nAccept-Language: zh-cn\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\n"
                         "Content-Length: 3\r\n");
}

// Without "Expect: 100-continue" a large form goes at once, head and body
// together, also to servers that never send an interim reply. The head shows
// the difference; the time bound is generous, for a loaded machine.
TEST_F(HttpTest, LargeBodyGoesWithoutWaitingForContinue) {
    CaptureServer server(okReply);
    std::string body(2 * 1024 * 1024, 'f');
    auto start = Clock::now();
    EXPECT_EQ(httpRequest("http://127.0.0.1:" + std::to_string(server.port()) + "/", "POST", body),
              "ok");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(9));
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    std::string head = requests[0].substr(0, requests[0].find("\r\n\r\n") + 4);
    EXPECT_EQ(head.find("Expect"), std::string::npos) << head;
    EXPECT_EQ(requests[0].substr(head.size()), body);
}

// The query goes byte for byte; in the path, blanks and bytes outside ASCII
// are percent-encoded, which a server reads as the same bytes.
TEST_F(HttpTest, QueryGoesAsWrittenAndFragmentStaysHome) {
    CaptureServer server(okReply);
    std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(httpRequest(base + "/a b/\xC4\xE3?n=\xBA\xC3&m=%41#top"), "ok");
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET /a%20b/%c4%e3?n=\xBA\xC3&m=%41 HTTP/1.1");
}

// The path helper drops a query that follows the port directly; the Referer
// still names the URL as written.
TEST_F(HttpTest, QueryRightAfterThePortIsDropped) {
    CaptureServer server(okReply);
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "?x=1";
    EXPECT_EQ(httpRequest(url), "ok");
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET / HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("\r\nReferer: " + url + "\r\n"), std::string::npos);
}

// ---- what comes back -------------------------------------------------------

struct ReplyCase {
    const char* name;
    std::string reply;
    std::string bytes; // httpRequest
    std::string text;  // httpRequestText
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyTest : public HttpTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, ReturnsTheBodyOrNothing) {
    const ReplyCase& c = GetParam();
    CaptureServer server(c.reply);
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(httpRequest(url), c.bytes);
    EXPECT_EQ(httpRequestText(url), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(
        ReplyCase{"ZeroBytesKept", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab\0cd"s, "ab\0cd"s,
                  "ab"},
        ReplyCase{"ErrorPageIsABody", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
                  "gone", "gone"},
        ReplyCase{"UntilClose", "HTTP/1.1 200 OK\r\n\r\nno length given", "no length given",
                  "no length given"},
        ReplyCase{
            "Chunked",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
            "abcde", "abcde"},
        // Compressed bodies are handed over as they came.
        ReplyCase{"NotDecoded",
                  "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: "
                  "4\r\n\r\n\x1f\x8b\x08\x00"s,
                  "\x1f\x8b\x08\x00"s, "\x1f\x8b\x08"},
        // A reply cut short is a failure, not a shorter body.
        ReplyCase{"Truncated", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", "", ""},
        ReplyCase{"Garbage", "this is not http\r\n\r\n", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply received into a caller's room fills that buffer (no fresh memory)
// and leaves the room empty; a failed one leaves nothing behind either way.
TEST_F(HttpTest, ReplyIsReceivedIntoTheRoomGiven) {
    const std::string body(300 * 1024, 'r');
    CaptureServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\n\r\n" + body);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    std::string room = "what the last reply held";
    room.reserve(1024 * 1024);
    const char* buffer = room.data();
    HttpRequestOptions options;
    options.bodyRoom = &room;
    const std::string reply = httpRequest(url, options);
    EXPECT_EQ(reply, body);
    EXPECT_EQ(reply.data(), buffer);
    EXPECT_TRUE(room.empty());

    CaptureServer cut("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    room = "held";
    EXPECT_EQ(httpRequest("http://127.0.0.1:" + std::to_string(cut.port()) + "/", options), "");
    EXPECT_TRUE(room.empty());
}

// Over the limit, with its length announced or sent in chunks, a reply gives
// nothing; an announced one is refused before its body is taken in.
TEST_F(HttpTest, OversizedReplyGivesNothing) {
    auto sent = std::make_shared<std::atomic<size_t>>(0);
    WebServer web;
    const std::string block(1024 * 1024, 'h');
    auto provide = [block, sent](size_t, size_t, httplib::DataSink& sink) {
        *sent += block.size();
        return sink.write(block.data(), block.size());
    };
    web.server().Get("/announced", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(maxHttpReplyBytes + block.size(), "text/plain", provide);
    });
    web.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain",
                                         [provide, sent](size_t offset, httplib::DataSink& sink) {
                                             if (offset > maxHttpReplyBytes) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return provide(offset, 0, sink);
                                         });
    });
    web.start();
    EXPECT_EQ(httpRequest(web.url("/announced")), "");
    EXPECT_LT(sent->load(), maxHttpReplyBytes / 4) << "the announced body was read in";
    EXPECT_EQ(httpRequest(web.url("/chunked")), "");
}

// Pages read side by side hold at most the group's budget together: the one
// that would take the group past it is refused, and a page handed out no
// longer counts. Every page is announced before any body goes out, so that
// none can be handed out before all have been counted.
TEST_F(HttpTest, AGroupHoldsNoMoreThanItsBudget) {
    constexpr size_t kPage = 60u * 1024 * 1024;
    static_assert(kPage <= maxHttpReplyBytes);
    constexpr size_t kPages = maxHttpGroupBytes / kPage + 1;
    const std::string block(1024 * 1024, 'p');
    std::atomic<size_t> begun{0};
    WebServer web;
    web.server().Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            kPage, "text/plain", [&](size_t offset, size_t length, httplib::DataSink& sink) {
                if (offset == 0) {
                    ++begun;
                    waitUntil([&] { return begun >= kPages; });
                }
                return sink.write(block.data(), std::min(length, block.size()));
            });
    });
    web.start();
    HttpRequestGroup group;
    std::vector<size_t> requests;
    for (size_t i = 0; i < kPages; ++i)
        requests.push_back(group.start(web.url("/page")));
    size_t whole = 0;
    for (size_t request : requests) {
        const std::string page = group.finish(request);
        EXPECT_TRUE(page.empty() || page.size() == kPage) << page.size();
        whole += page.size() == kPage;
    }
    EXPECT_EQ(whole, kPages - 1);
    EXPECT_EQ(group.finish(group.start(web.url("/page"))).size(), kPage);
}

TEST_F(HttpTest, ResponseHeadersAreThoseOfTheFinalReply) {
    WebServer web;
    web.server().Get(
        "/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    web.server().Get("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Final", "yes");
        res.set_content("final", "text/plain");
    });
    web.start();
    std::string headers = "stale";
    HttpRequestOptions options;
    options.responseHeaders = &headers;
    EXPECT_EQ(httpRequest(web.url("/old"), options), "final");
    EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << headers;
    EXPECT_NE(headers.find("X-Final: yes\r\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("Location"), std::string::npos) << headers;
}

TEST_F(HttpTest, PostRedirectedBySeeOtherEndsInAGet) {
    WebServer web;
    std::string finalMethod;
    web.server().Post("/form", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/done", 303);
    });
    web.server().Get("/done", [&](const httplib::Request& req, httplib::Response& res) {
        finalMethod = req.method;
        res.set_content("done", "text/plain");
    });
    web.start();
    EXPECT_EQ(httpRequest(web.url("/form"), "POST", "a=1"), "done");
    EXPECT_EQ(finalMethod, "GET");
}

// ---- where requests may not go ------------------------------------------------

// A redirect is followed only on plain HTTP to the server that sent it: one
// to another scheme, host or port ends the request, whatever its method, so
// that a form is never sent on, and the address it names is never contacted.
TEST_F(HttpTest, RedirectsStayOnPlainHttpAndTheSameServer) {
    setHttpTimeouts({2000, 2000, 2000});
    SilentServer elsewhere;
    const std::string away = "127.0.0.1:" + std::to_string(elsewhere.port());
    WebServer web;
    std::string location;
    std::string arrived;
    auto redirect = [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(location, 307);
    };
    auto land = [&](const httplib::Request& req, httplib::Response& res) {
        arrived = req.method + " " + req.body;
        res.set_content("landed", "text/plain");
    };
    web.server().Get("/from", redirect);
    web.server().Post("/from", redirect);
    web.server().Get("/to", land);
    web.server().Post("/to", land);
    const int port = web.start();
    const std::string here = "127.0.0.1:" + std::to_string(port);
    const struct {
        std::string location;
        bool followed;
    } cases[] = {
        {"/to", true},
        {"http://" + here + "/to", true},
        {"http://" + away + "/to", false},
        {"//" + away + "/to", false},
        {"http://localhost:" + std::to_string(port) + "/to", false},
        {"https://" + here + "/to", false},
    };
    for (const auto& c : cases) {
        for (bool post : {false, true}) {
            location = c.location;
            arrived.clear();
            const std::string reply = post ? httpRequest(web.url("/from"), "POST", "u=1&p=secret")
                                           : httpRequest(web.url("/from"));
            const std::string expected = post ? "POST u=1&p=secret" : "GET ";
            EXPECT_EQ(reply, c.followed ? "landed" : "") << c.location << " post " << post;
            EXPECT_EQ(arrived, c.followed ? expected : "") << c.location << " post " << post;
        }
    }
    EXPECT_FALSE(elsewhere.contacted());
}

TEST_F(HttpTest, UnusableUrlsSendNothing) {
    CaptureServer server(okReply);
    std::string port = std::to_string(server.port());
    for (const std::string& url : std::vector<std::string>{
             // Credentials syntax in the host would move the request elsewhere.
             "http://user@127.0.0.1:" + port + "/",
             "http://127.0.0.1:" + port + "/a\r\nX-Injected: 1",
             "http://127.0.0.1?q=1",
             "http://127.0.0.1:70000/",
             "http://127.0.0.1:-1/",
         }) {
        EXPECT_EQ(httpRequest(url), "") << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTest, RefusedConnectionGivesNothing) {
    int port;
    {
        SilentServer closed;
        port = closed.port();
    }
    EXPECT_EQ(httpRequest("http://127.0.0.1:" + std::to_string(port) + "/"), "");
}

// ---- cookies --------------------------------------------------------------------

TEST_F(HttpTest, CookieFromOneReplyGoesWithTheNext) {
    WebServer web;
    web.server().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=abc123; Path=/");
        res.set_content("in", "text/plain");
    });
    auto echoCookies = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    };
    web.server().Get("/lot", echoCookies);
    web.server().Post("/lot", echoCookies);
    web.start();
    EXPECT_EQ(httpRequest(web.url("/lot")), "");
    EXPECT_EQ(httpRequest(web.url("/login")), "in");
    EXPECT_EQ(httpRequest(web.url("/lot")), "session=abc123");
    EXPECT_EQ(httpRequest(web.url("/lot"), "POST", "x=1"), "session=abc123");
}

TEST_F(HttpTest, CookieSetDuringARedirectIsKept) {
    WebServer web;
    web.server().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "ticket=t1; Path=/");
        res.set_redirect("/home");
    });
    web.server().Get("/home", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("home:" + req.get_header_value("Cookie"), "text/plain");
    });
    web.start();
    EXPECT_EQ(httpRequest(web.url("/login")), "home:ticket=t1");
}

// Several host names on one loopback server: a proxy sees every request with
// its absolute URI and answers it, while the cookie store applies its rules
// to the names in those URIs.
TEST_F(HttpTest, ProxyCarriesRequestsAndCookiesFollowDomainRules) {
    WebServer proxy;
    std::vector<std::string> targets;
    proxy.server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        targets.push_back(req.path);
        if (req.path == "http://login.voxa.test/login") {
            res.set_header("Set-Cookie", "hostonly=1; Path=/");
            res.set_header("Set-Cookie", "shared=2; Domain=voxa.test; Path=/");
            res.set_header("Set-Cookie", "narrow=3; Domain=voxa.test; Path=/game");
            res.set_header("Set-Cookie",
                           "expired=4; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
            res.set_header("Set-Cookie", "foreign=5; Domain=other.test; Path=/");
        }
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    int port = proxy.start();
    HttpRequestOptions options;
    options.proxy = "127.0.0.1:" + std::to_string(port);

    httpRequest("http://login.voxa.test/login", options);
    struct {
        std::string url;
        std::string cookies;
    } cases[] = {
        {"http://login.voxa.test/", "hostonly=1; shared=2"},
        {"http://game.voxa.test/", "shared=2"},
        {"http://GAME.voxa.test/game/list", "narrow=3; shared=2"},
        {"http://voxa.test/gamers", "shared=2"},
        {"http://other.test/", ""},
        {"http://voxa.test.example/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(httpRequest(c.url, options), c.cookies) << c.url;

    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets[0], "http://login.voxa.test/login");
    EXPECT_EQ(targets[3], "http://game.voxa.test/game/list");
}

// The program's proxy carries every request that names none; one that names
// an empty proxy goes direct.
TEST_F(HttpTest, ProgramProxyCarriesRequestsWithoutOneOfTheirOwn) {
    WebServer proxy;
    proxy.server().Get(".*", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("via proxy " + req.path, "text/plain");
    });
    const int port = proxy.start();
    WebServer direct;
    direct.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("direct", "text/plain");
    });
    direct.start();

    setHttpProxy("127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(httpRequest("http://game.voxa.test/page"), "via proxy http://game.voxa.test/page");
    HttpRequestOptions own;
    own.proxy = "";
    EXPECT_EQ(httpRequest(direct.url("/page"), own), "direct");
    setHttpProxy("");
    EXPECT_EQ(httpRequest(direct.url("/page")), "direct");
}

// ---- time-outs ----------------------------------------------------------------------

// The upper bounds leave room for a loaded machine, and stay well below the
// limits that must not be the ones to end the request.
TEST_F(HttpTest, SilentServerGivesNothingWithinTheTimeout) {
    setHttpTimeouts({300, 300, 300, 600000});
    SilentServer server;
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    // The large body cannot all go out, as nobody reads it: the send limit
    // ends that one.
    for (std::string body : {std::string(), std::string(32 * 1024 * 1024, 'x')}) {
        auto start = Clock::now();
        EXPECT_EQ(httpRequest(url, "POST", body), "");
        auto elapsed = Clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds(250)) << body.size();
        EXPECT_LT(elapsed, std::chrono::seconds(50)) << body.size();
    }
}

TEST_F(HttpTest, ConnectionThatNeverCompletesGivesNothing) {
    // Only the connect limit is short, so only it can end the request in time.
    setHttpTimeouts({300, 600000, 600000, 600000});
    SilentServer server(SilentServer::Queue::full);
    auto start = Clock::now();
    EXPECT_EQ(httpRequest("http://127.0.0.1:" + std::to_string(server.port()) + "/"), "");
    auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(elapsed, std::chrono::seconds(50));
}

// The receive limit counts from the last byte: a reply that keeps coming
// (fifteen pieces, each a tenth of the limit apart, longer in all than the
// limit) is read to its end, one that stalls midway is dropped, and so is one
// that keeps coming past the total limit. A loaded machine only lengthens the
// pauses that must end a request.
TEST_F(HttpTest, ReceiveLimitCountsFromTheLastByte) {
    struct {
        int pauseMs;
        int receiveMs;
        int totalMs;
        std::string expected;
    } cases[] = {
        {100, 1000, 120000, std::string(30, 'a')}, {1200, 300, 120000, ""}, {150, 10000, 500, ""}};
    for (const auto& c : cases) {
        setHttpTimeouts({10000, 10000, c.receiveMs, c.totalMs});
        WebServer web;
        int pauseMs = c.pauseMs;
        web.server().Get("/slow", [pauseMs](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "text/plain", [pauseMs](size_t offset, httplib::DataSink& sink) {
                    if (offset >= 30) {
                        sink.done();
                        return true;
                    }
                    // The first piece comes at once, so a stall is midway.
                    if (offset > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                    return sink.write("aa", 2);
                });
        });
        web.start();
        EXPECT_EQ(httpRequest(web.url("/slow")), c.expected)
            << c.pauseMs << " " << c.receiveMs << " " << c.totalMs;
    }
}

// ---- the window stays live ----------------------------------------------------

// Each piece of the body goes out once the pump has run since the one
// before, so the pump must run after every piece for the body to come
// promptly.
TEST_F(HttpTest, PumpRunsWhileASlowBodyArrives) {
    WebServer web;
    std::atomic<int> piecesSent{0};
    std::atomic<int> piecesPumped{0}; // pieces sent when the pump last ran
    web.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= 5) {
                sink.done();
                return true;
            }
            sink.write("x", 1);
            ++piecesSent;
            waitUntil([&] { return piecesPumped >= piecesSent; });
            return true;
        });
    });
    web.start();
    int midBody = 0; // pieces 1 to 4 after which the pump ran
    setMessagePump([&](int maxWaitMs) {
        EXPECT_EQ(maxWaitMs, 0);
        const int sent = piecesSent;
        if (sent > piecesPumped && sent < 5)
            ++midBody;
        piecesPumped = sent;
    });
    EXPECT_EQ(httpRequest(web.url("/slow")), "xxxxx");
    EXPECT_EQ(midBody, 4);
}

// The outer body ends only once the inner request has been answered.
TEST_F(HttpTest, RequestStartedFromThePumpRunsInsideAnother) {
    WebServer web;
    std::atomic<bool> outerStarted{false};
    std::atomic<bool> innerAnswered{false};
    web.server().Get("/outer", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= 6) {
                sink.done();
                return true;
            }
            sink.write("outer!", 6);
            outerStarted = true;
            waitUntil([&] { return innerAnswered.load(); });
            return true;
        });
    });
    web.server().Post("/inner", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_content("inner:" + req.body, "text/plain");
        innerAnswered = true;
    });
    web.start();

    std::string inner;
    bool nested = false;
    setMessagePump([&](int) {
        // A button handler that runs once, while the outer body is arriving.
        if (nested || !outerStarted)
            return;
        nested = true;
        inner = httpRequest(web.url("/inner"), "POST", "n=1");
    });
    EXPECT_EQ(httpRequest(web.url("/outer")), "outer!");
    EXPECT_EQ(inner, "inner:n=1");
}

// ---- connections and requests side by side ----------------------------------

TEST_F(HttpTest, NextRequestToTheServerReusesTheConnection) {
    WebServer web;
    web.server().Get("/port", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(req.remote_port), "text/plain");
    });
    web.server().Post("/port", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(req.remote_port), "text/plain");
    });
    web.start();
    const std::string first = httpRequest(web.url("/port"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(httpRequest(web.url("/port"), "POST", "a=1"), first);
    EXPECT_EQ(httpRequest(web.url("/port")), first);
    ASSERT_TRUE(httpCloseIdleConnections());
    EXPECT_NE(httpRequest(web.url("/port")), first);
}

// Each request answers only once all three have arrived: one after another
// they would wait for each other in vain.
TEST_F(HttpTest, RequestsOfAGroupRunSideBySide) {
    WebServer web;
    std::atomic<int> arrived{0};
    web.server().Get("/meet", [&](const httplib::Request& req, httplib::Response& res) {
        ++arrived;
        waitUntil([&] { return arrived >= 3; });
        res.set_content((arrived >= 3 ? "met " : "alone ") + req.get_param_value("n"),
                        "text/plain");
    });
    web.start();
    HttpRequestGroup group;
    size_t a = group.start(web.url("/meet?n=a"));
    size_t b = group.start(web.url("/meet?n=b"));
    size_t c = group.start(web.url("/meet?n=c"));
    EXPECT_EQ(group.pending(), 3u);
    EXPECT_EQ(group.finish(c), "met c");
    EXPECT_EQ(group.finish(a), "met a");
    EXPECT_EQ(group.finish(b), "met b");
    EXPECT_EQ(group.pending(), 0u);
    EXPECT_EQ(group.finish(b), "") << "each reply is handed out once";
}

TEST_F(HttpTest, AbandonedRequestIsNeverRead) {
    WebServer web;
    web.server().Get("/n", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("v"), "text/plain");
    });
    web.start();
    HttpRequestGroup group;
    size_t dropped = group.start(web.url("/n?v=1"));
    size_t kept = group.start(web.url("/n?v=2"));
    group.abandon(dropped);
    EXPECT_EQ(group.finish(kept), "2");
    EXPECT_EQ(group.finish(dropped), "");
}

} // namespace
