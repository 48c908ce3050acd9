#include "world/guarded_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace world {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a connection that waits for its next request looks whether the
// server is stopping, so that stop() need not wait out the idle time.
constexpr milliseconds kStopCheck{50};

milliseconds toMilliseconds(time_t seconds, time_t microseconds) {
    return milliseconds(seconds * 1000 + microseconds / 1000);
}

// The numeric address and port of one end of the connection; empty and 0
// when the system cannot tell.
void endpointOf(socket_t sock, bool peer, std::string& ip, int& port) {
    ip.clear();
    port = 0;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? getpeername(sock, raw, &length) : getsockname(sock, raw, &length)) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

// True when the socket is ready for the events within the time given (a
// closed or failed connection counts as ready: the next call tells).
bool waitFor(socket_t sock, short events, milliseconds wait) {
    pollfd watched{sock, events, 0};
    const auto until = Clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
        const int ready = poll(&watched, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

// A connection's bytes as the library reads them, with the limits of one
// request applied: from its first byte until the reply begins the request
// runs against the deadline, and until the blank line that ends the header
// block its lines are counted. A broken stream (a limit passed, the client
// gone or silent past the read time-out) reads nothing more, so that the
// library answers what it has and the connection closes.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(socket_t sock, const ConnectionLimits& limits, milliseconds readTimeout,
                  milliseconds writeTimeout)
        : sock_(sock), limits_(limits), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

    // Waits, at most `idle`, for the first byte of the next request; false
    // when none comes, the stream is broken or the server is stopping.
    bool awaitRequest(milliseconds idle, const std::function<bool()>& stopping) {
        if (broken_)
            return false;
        if (begin_ < end_)
            return true;
        const auto until = Clock::now() + idle;
        while (!stopping()) {
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return false;
            if (waitFor(sock_, POLLIN, std::min(left, kStopCheck)))
                return true;
        }
        return false;
    }

    void beginRequest() {
        deadline_ = Clock::now() + limits_.requestDeadline;
        arriving_ = true;
        inHeaders_ = true;
        headerBytes_ = 0;
        headerLines_ = 0;
        lineLength_ = 0;
        lastWasCr_ = false;
    }

    bool broken() const { return broken_; }

    bool is_readable() const override {
        return !broken_ && (begin_ < end_ || waitFor(sock_, POLLIN, readWait()));
    }

    bool is_writable() const override { return waitFor(sock_, POLLOUT, writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (broken_)
            return -1;
        if (begin_ == end_) {
            const ssize_t got = fill();
            if (got <= 0)
                return got;
        }
        size_t n = std::min(size, end_ - begin_);
        if (inHeaders_) {
            n = admitHeaderBytes(n);
            if (broken_)
                return -1;
        }
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        // The reply has begun: the request is in.
        arriving_ = false;
        inHeaders_ = false;
        if (!waitFor(sock_, POLLOUT, writeTimeout_))
            return -1;
        ssize_t sent;
        do {
            sent = send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        endpointOf(sock_, true, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        endpointOf(sock_, false, ip, port);
    }

    socket_t socket() const override { return sock_; }

private:
    // How long the next read may wait: the read time-out, cut short by the
    // request's deadline.
    milliseconds readWait() const {
        if (!arriving_)
            return readTimeout_;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now());
        return std::clamp(left, milliseconds(0), readTimeout_);
    }

    ssize_t fill() {
        begin_ = end_ = 0;
        if ((arriving_ && Clock::now() >= deadline_) || !waitFor(sock_, POLLIN, readWait())) {
            broken_ = true;
            return -1;
        }
        ssize_t got;
        do {
            got = recv(sock_, buffer_, sizeof buffer_, 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            broken_ = true;
            return got;
        }
        end_ = static_cast<size_t>(got);
        return got;
    }

    // How many of the next `available` buffered bytes belong to the header
    // block, counting them against its limits; the stream breaks at the
    // first byte over a limit. Only CR LF ends a line, as for the library.
    size_t admitHeaderBytes(size_t available) {
        for (size_t i = 0; i < available; ++i) {
            const char c = buffer_[begin_ + i];
            if (++headerBytes_ > limits_.headerBytes) {
                broken_ = true;
                return 0;
            }
            if (c != '\n') {
                ++lineLength_;
                lastWasCr_ = c == '\r';
                continue;
            }
            if (lineLength_ == 1 && lastWasCr_ && headerLines_ > 0) {
                inHeaders_ = false;
                return i + 1;
            }
            if (++headerLines_ > limits_.headerLines) {
                broken_ = true;
                return 0;
            }
            lineLength_ = 0;
            lastWasCr_ = false;
        }
        return available;
    }

    socket_t sock_;
    const ConnectionLimits& limits_;
    milliseconds readTimeout_;
    milliseconds writeTimeout_;

    char buffer_[4096];
    size_t begin_ = 0;
    size_t end_ = 0;
    bool broken_ = false;

    Clock::time_point deadline_;
    bool arriving_ = false;
    bool inHeaders_ = false;
    size_t headerBytes_ = 0;
    size_t headerLines_ = 0;
    size_t lineLength_ = 0;
    bool lastWasCr_ = false;
};

} // namespace

bool GuardedServer::admit(const std::string& address) {
    std::lock_guard guard(lock_);
    size_t& open = openByAddress_[address];
    if (open >= limits_.connectionsPerAddress)
        return false;
    ++open;
    return true;
}

void GuardedServer::release(const std::string& address) {
    std::lock_guard guard(lock_);
    auto found = openByAddress_.find(address);
    if (found != openByAddress_.end() && --found->second == 0)
        openByAddress_.erase(found);
}

// The library's own loop over the requests of a connection, reading through
// the guarded stream, and the connection counted against its address.
bool GuardedServer::process_and_close_socket(socket_t sock) {
    std::string address;
    int port = 0;
    endpointOf(sock, true, address, port);
    bool served = false;
    if (admit(address)) {
        RequestStream stream(sock, limits_, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                             toMilliseconds(write_timeout_sec_, write_timeout_usec_));
        const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
        const milliseconds idle = toMilliseconds(keep_alive_timeout_sec_, 0);
        for (size_t left = keep_alive_max_count_; left > 0 && stream.awaitRequest(idle, stopping);
             --left) {
            stream.beginRequest();
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (!served || closed || stream.broken())
                break;
        }
        release(address);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}

} // namespace world
