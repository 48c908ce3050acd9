/*
 * Talks to a test game world over HTTP. GameClient keeps the cookies from Set-Cookie headers and
 * sends them back on each request. RunningWorld starts a world server and drives it through its
 * control paths, each call with a fresh client that carries no cookies. The free functions build
 * the login body, cut records out of text and open raw sockets.
 */
#include "tests/support/world_fixture.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "game/friends_protocol.h"
#include "game/login_protocol.h"
#include "text/digest.h"
#include "text/fields.h"
#include "world/control_paths.h"

GameClient::GameClient(int port, bool keepAlive) : client_("127.0.0.1", port) {
    client_.set_keep_alive(keepAlive);
    client_.set_connection_timeout(5, 0);
    client_.set_read_timeout(30, 0);
}

// Joins the stored cookies as name=value pairs separated by "; "; with no cookies, no Cookie
// header is sent.
httplib::Headers GameClient::headers() const {
    std::string cookie;
    for (const auto& [name, value] : cookies_)
        cookie += (cookie.empty() ? "" : "; ") + name + "=" + value;
    httplib::Headers h;
    if (!cookie.empty())
        h.emplace("Cookie", cookie);
    return h;
}

// A failed request leaves status 0 and an empty body. Each Set-Cookie value is cut at its first
// ';' and split at its first '='; for example "sid=a=b; Path=/" stores sid as "a=b". A later value
// replaces an earlier one, and a pair without '=' is ignored.
std::string GameClient::finish(const httplib::Result& result) {
    if (!result) {
        status_ = 0;
        return {};
    }
    status_ = result->status;
    auto range = result->headers.equal_range("Set-Cookie");
    for (auto it = range.first; it != range.second; ++it) {
        std::string pair = it->second.substr(0, it->second.find(';'));
        size_t eq = pair.find('=');
        if (eq != std::string::npos)
            cookies_[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    return result->body;
}

std::string GameClient::get(const std::string& path) {
    return finish(client_.Get(path, headers()));
}

std::string GameClient::post(const std::string& path, const std::string& body) {
    return finish(client_.Post(path, headers(), body, "application/x-www-form-urlencoded"));
}

// Requests the code picture before posting the login form. The form carries the password's
// threefold MD5 hashed together with the typed code; the result is true when the reply reads as a
// login success.
bool GameClient::signIn(const std::string& uin, const std::string& password,
                        const std::string& typedCode) {
    get(kCodePicturePath);
    return isLoginSuccess(
        post(kLoginPath, loginBody(uin, loginHash(md5Thrice(password), typedCode), typedCode)));
}

std::string loginBody(const std::string& uin, const std::string& hash, const std::string& code) {
    return "u1=http%3A%2F%2F127.0.0.1%2Floginok&fp=loginerroralert&h=1&u=" + uin + "&p=" + hash +
           "&verifycode=" + code + "&aid=15000101&from_ui=1";
}

std::string attribute(const std::string& text, const std::string& name) {
    return textBetween(text, name + "=\"", "\"");
}

// Collects each span from an open marker through the next close marker, without overlap. An open
// marker with no close after it ends the search: "<a>1</a><a>2" yields only "<a>1</a>".
std::vector<std::string> records(const std::string& text, const std::string& open,
                                 const std::string& close) {
    std::vector<std::string> out;
    size_t pos = 0;
    while ((pos = text.find(open, pos)) != std::string::npos) {
        size_t end = text.find(close, pos + open.size());
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(pos, end + close.size() - pos));
        pos = end + close.size();
    }
    return out;
}

// Binds the socket to the source address before connecting, so the server sees that address; the
// source port stays 0 for the system to choose. On any failure the socket is closed and -1
// returned.
int connectFrom(const char* from, int port) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    sockaddr_in target = source;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Each socket sends a request line and a Host header but never the blank line that ends the
// headers, so the request stays unfinished. The loop stops at the first failed connect or send,
// and the sockets opened so far go back to the caller to close.
std::vector<int> hangingClients(int port, int count) {
    std::vector<int> sockets;
    const std::string start = "GET " + std::string(kFriendListPath) + " HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < count; ++i) {
        int fd = connectFrom("127.0.0.1", port);
        if (fd < 0)
            break;
        sockets.push_back(fd);
        if (send(fd, start.data(), start.size(), MSG_NOSIGNAL) < 0)
            break;
    }
    return sockets;
}

world::WorldSetup testWorldSetup(int friends, uint64_t seed) {
    world::WorldSetup setup;
    setup.seed = seed;
    setup.friends = friends;
    setup.player = 100001;
    setup.password = "secret";
    setup.speed = 0;
    return setup;
}

world::ServerOptions testServerOptions(int challengeEvery) {
    world::ServerOptions options;
    options.port = 0;
    options.testMode = true;
    options.challengeEvery = challengeEvery;
    // Tests move the clock by days; only the tests of ended sign-ins want them.
    options.sessionMinutes = 0;
    return options;
}

RunningWorld::RunningWorld(int friends, int challengeEvery, uint64_t seed)
    : RunningWorld(testWorldSetup(friends, seed), testServerOptions(challengeEvery)) {}

RunningWorld::RunningWorld(const world::WorldSetup& setup, const world::ServerOptions& options)
    : server(std::make_unique<world::WorldServer>(setup, options)) {
    port = server->bind();
    server->start();
}

GameClient RunningWorld::signedIn(const std::string& uin) {
    GameClient client(port);
    client.signIn(uin, "secret");
    return client;
}

// The reply to the clock request is not checked.
void RunningWorld::advance(int64_t minutes) {
    GameClient client(port);
    client.post(std::string(world::kAdvanceClockPath) + "?minutes=" + std::to_string(minutes), "");
}

// The stats page holds "name value" lines; a newline is put in front so that the first line
// matches too. A non-200 status or a missing name gives -1; "cash 250" gives 250.
int64_t RunningWorld::stat(const std::string& uin, const std::string& name) {
    GameClient client(port);
    std::string text = "\n" + client.get(std::string(world::kStatsPath) + "?player=" + uin);
    size_t at = text.find("\n" + name + " ");
    if (client.status() != 200 || at == std::string::npos)
        return -1;
    return std::strtoll(text.c_str() + at + name.size() + 2, nullptr, 10);
}

// Each rule becomes a URL-encoded rule parameter; the result is true on a 200 answer.
bool RunningWorld::setFaults(const std::vector<std::string>& rules) {
    std::string query;
    for (const std::string& rule : rules)
        query += (query.empty() ? "?rule=" : "&rule=") + httplib::detail::encode_query_param(rule);
    GameClient client(port);
    client.post(world::kFaultRulesPath + query, "");
    return client.status() == 200;
}
