#pragma once

#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>

namespace world {

// What one client may take of the server. A worker serves one connection at
// a time, so a client that sends its request slowly, or opens many
// connections, would otherwise hold workers that everyone else waits for.
struct ConnectionLimits {
    // A request (request line, header block and body) must have arrived this
    // long after its first byte, however steadily its bytes trickle in.
    std::chrono::milliseconds requestDeadline{5000};
    // The request line and header lines together, line ends included.
    size_t headerBytes = 64 * 1024;
    size_t headerLines = 100;
    // Connections open at once from one address; more are closed unanswered.
    // An assistant reading 32 pages ahead stays well inside it.
    size_t connectionsPerAddress = 48;
};

// The library's server with the limits above on every connection; it reads
// the requests through a stream of its own that enforces them. A request
// over a limit is answered 400 and its connection closed.
class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(const ConnectionLimits& limits = {}) : limits_(limits) {}

private:
    bool process_and_close_socket(socket_t sock) override;
    bool admit(const std::string& address);
    void release(const std::string& address);

    ConnectionLimits limits_;
    std::mutex lock_;
    std::map<std::string, size_t> openByAddress_;
};

} // namespace world
