#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The program's one way to talk to the game services: a blocking HTTP/1.1
// exchange with a browser-like header block. The window keeps handling its
// messages while a request runs (see text/pacing.h), so a handler may start a
// further request from inside one; each request is independent.
//
// All requests of the process share one cookie store with browser rules for
// domain, path and expiry: the login's cookies reach the game server that way.
// Cookies live for the run only. Connections stay open for the next request
// to the same server.
//
// Failures are results: a request that cannot be made, times out or breaks
// off yields the empty result. The status code is not examined; an error
// page's body comes back like any other. Redirects are followed on plain HTTP
// to the same server (host and port) only: one that leads elsewhere is a
// failure, so that a form is never sent on to another server.

struct HttpRequestOptions {
    // "POST" in any letter case sends a POST; anything else a GET.
    std::string method;
    // "host:port" of an HTTP proxy; unset: the proxy of setHttpProxy. An
    // empty one, or none set anywhere, connects directly: the environment's
    // proxy settings are ignored.
    std::optional<std::string> proxy;
    // Header lines, each ending in CR LF, placed before the default headers.
    std::string extraHeaders;
    // The POST body, sent byte for byte (GBK form fields, no percent-encoding).
    std::string body;
    // When set, receives the completed header block: extraHeaders followed by
    // the default headers that it lacked.
    std::string* completedHeaders = nullptr;
    // When set, receives the final response's raw header block (status line
    // and header lines, CR LF separated); empty on failure.
    std::string* responseHeaders = nullptr;
    // When set, the body is received into this buffer's room (what it holds
    // is dropped, and it is left empty): a caller that reads a reply of
    // megabytes again and again hands back the last one's buffer. Its pages
    // are present already, where fresh ones cost about as much as the
    // download on a virtual machine whose host takes back freed memory.
    std::string* bodyRoom = nullptr;
};

// Sends the request and returns the whole response body, zero bytes included.
std::string httpRequest(std::string_view url, const HttpRequestOptions& options = {});

// The short form of the game's POST requests.
std::string httpRequest(std::string_view url, std::string_view method, std::string_view body);

// As httpRequest, with the body cut at its first zero byte.
std::string httpRequestText(std::string_view url, const HttpRequestOptions& options = {});
std::string httpRequestText(std::string_view url, std::string_view method, std::string_view body);

// Requests that run side by side, each sent exactly as httpRequest sends it
// (the same header block, cookie store and connections), numbered from 0 in
// the order they start. finish() waits for one of them while the others go on
// and the window keeps handling its messages. A group belongs to the code that
// made it: handlers that run during a wait use groups of their own.
//
// The replies a group holds (received or announced, and not yet handed out)
// stay within maxHttpGroupBytes: a reply that would take the group past it is
// refused and gives the empty result.
class HttpRequestGroup {
public:
    HttpRequestGroup();
    // Drops whatever is still under way.
    ~HttpRequestGroup();
    HttpRequestGroup(const HttpRequestGroup&) = delete;
    HttpRequestGroup& operator=(const HttpRequestGroup&) = delete;

    // Starts a request and returns its number.
    size_t start(std::string_view url, const HttpRequestOptions& options = {});
    // Waits until the request has ended and returns its body, as httpRequest
    // would; each reply is handed out once (an unknown number gives the
    // empty result).
    std::string finish(size_t request);
    // Drops a request: it stops, and its reply is never read.
    void abandon(size_t request);
    // Requests started and neither finished nor abandoned.
    size_t pending() const { return exchanges_.size(); }

    struct Exchange;

private:
    void advance();
    void failRunning();

    std::map<size_t, std::unique_ptr<Exchange>> exchanges_;
    size_t nextNumber_ = 0;
    size_t heldBytes_ = 0;
};

// Connections stay open after a request for the next one to the same server
// (each thread keeps its own). This closes the idle ones at once, for example
// before a server is stopped; false, and nothing closed, while a request of
// the calling thread is under way.
bool httpCloseIdleConnections();

// Limits of a request, in milliseconds. Connecting may take connectMs; once
// connected, a request fails when no byte has gone out for sendMs while the
// body is being sent, or none has come in for receiveMs while waiting for or
// reading the reply. Whatever its pace, a request fails once it has run for
// totalMs: a server that sends a byte now and then would otherwise hold the
// operation waiting for it (and every later one) for hours.
struct HttpTimeouts {
    int connectMs = 18000;
    int sendMs = 18000;
    int receiveMs = 18000;
    int totalMs = 120000;
};

void setHttpTimeouts(const HttpTimeouts& timeouts);
HttpTimeouts httpTimeouts();

// The HTTP proxy ("host:port") of every request that names none of its own,
// from the next request on; empty: direct connections.
void setHttpProxy(std::string hostPort);
std::string httpProxy();

// Replies larger than this are refused (empty result) rather than exhausting
// memory; the game's largest reply is a few hundred kilobytes.
inline constexpr size_t maxHttpReplyBytes = 64u * 1024 * 1024;
// What the replies of one group may hold together: many pages read ahead, each
// under the limit above, must not add up to gigabytes.
inline constexpr size_t maxHttpGroupBytes = 256u * 1024 * 1024;
