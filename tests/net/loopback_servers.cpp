/*
 * Provides two loopback servers for tests. CaptureServer serves one connection at a time on its
 * own thread: it reads a request, stores it under a lock, sends the fixed reply and closes the
 * connection. SilentServer only listens; for a full queue it first fills the queue with two
 * connections of its own.
 */
#include "tests/net/loopback_servers.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 with a port chosen by the system.
int listenOnLoopback(int& port, int backlog = 16) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    // The zeroed address carries port 0, so the system picks a port, and getsockname reads it
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("listen");
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        // Polling in 50 ms slices lets stopping end the wait within about that time. A poll error
        // ends it too.
        int ready = ::poll(&entry, 1, 50);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

size_t contentLength(const std::string& head) {
    std::string lower;
    for (char c : head)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading CRLF needs a line before the header, which the request line gives. The 17
    // characters skipped are the search text, and stoul stops at the CR after the digits.
    size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    return std::stoul(lower.substr(at + 17));
}

// One request: the head up to the blank line and as many body bytes as it
// announces.
std::string readRequest(int fd, const std::atomic<bool>& stopping) {
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            // The head passed on keeps its last line's CRLF. For a head ending at 30 with
            // Content-Length 5, the request needs 30 + 4 + 5 = 39 bytes.
            if (headEnd != std::string::npos)
                wanted = headEnd + 4 + contentLength(data.substr(0, headEnd + 2));
        }
        if (headEnd != std::string::npos && data.size() >= wanted)
            return data;
        // On stop, peer close or error, whatever arrived so far becomes the request.
        if (!waitReadable(fd, stopping))
            return data;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return data;
        data.append(buffer, static_cast<size_t>(got));
    }
}

} // namespace

CaptureServer::CaptureServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = listenOnLoopback(port_);
    // The listener is set before the thread starts, since serve reads it.
    thread_ = std::thread([this] { serve(); });
}

CaptureServer::~CaptureServer() {
    stopping_ = true;
    // serve sees stopping_ within one poll slice, and the listener is closed only after the thread
    // has ended.
    thread_.join();
    ::close(listener_);
}

std::vector<std::string> CaptureServer::requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

void CaptureServer::serve() {
    while (waitReadable(listener_, stopping_)) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The reply follows the whole request. MSG_NOSIGNAL keeps a departed client from raising
        // SIGPIPE, and shutting down writing ends the reply.
        std::string request = readRequest(client, stopping_);
        {
            std::lock_guard guard(lock_);
            requests_.push_back(request);
        }
        ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
}

SilentServer::SilentServer(Queue queue) {
    if (queue == Queue::open) {
        listener_ = listenOnLoopback(port_);
        return;
    }
    // A backlog of 0 still queues one connection; two fillers leave no room.
    listener_ = listenOnLoopback(port_, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    // Nonblocking connects return at once and their errors are ignored. A filler is kept whenever
    // its socket was created.
    for (int i = 0; i < 2; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers_.push_back(fd);
    }
    // The queue is full once the first filler's handshake has completed:
    // wait for that rather than for a time.
    if (!fillers_.empty()) {
        pollfd entry{fillers_.front(), POLLOUT, 0};
        ::poll(&entry, 1, 10000);
    }
}

bool SilentServer::contacted() const {
    pollfd entry{listener_, POLLIN, 0};
    // A zero timeout makes this a check, not a wait: a queued connection makes the listener
    // readable.
    return ::poll(&entry, 1, 0) > 0;
}

SilentServer::~SilentServer() {
    for (int fd : fillers_)
        ::close(fd);
    ::close(listener_);
}
