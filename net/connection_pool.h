#pragma once

#include <cstddef>

#include "net/curl_library.h"

// What outlives a single request: libcurl's process-wide set-up with the
// cookie store that every request shares, and each thread's open connections.

// The cookie store, with browser rules for domain, path and expiry, made on
// first use and kept for the whole run (a request may still be running while
// the process ends); null when libcurl cannot be loaded or set up, in which
// case no request can be made.
CURLSH* sharedCookieStore();

// The connections that stay open between requests, with the name look-ups,
// so that the next request to the same server skips the connection's round
// trip. Every request of a thread runs in its one multi handle, whose cache
// keeps them; a request started from inside another's wait (through the
// message pump) joins the same handle.
class ConnectionPool {
public:
    ConnectionPool() = default;
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // The multi handle, made on first use; null when it cannot be made.
    CURLM* handle();
    // Runs a transfer in the handle; false when the handle refuses it.
    bool attach(CURL* easy);
    // Takes a transfer that attach accepted out of the handle.
    void detach(CURL* easy);
    // Closes the idle connections; false, and nothing closed, while a
    // transfer is attached.
    bool closeIdle();

private:
    CURLM* multi_ = nullptr;
    size_t attached_ = 0;
};

// The calling thread's pool.
ConnectionPool& connectionPool();
