#pragma once

#include <atomic>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Servers on a free 127.0.0.1 port that live as long as the test object.

// Records every request byte for byte (head and Content-Length body) and
// answers each with the same canned reply, then closes the connection.
class CaptureServer {
public:
    explicit CaptureServer(std::string reply);
    ~CaptureServer();
    CaptureServer(const CaptureServer&) = delete;
    CaptureServer& operator=(const CaptureServer&) = delete;

    int port() const { return port_; }
    std::vector<std::string> requests() const;

private:
    void serve();

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Listens but never accepts: connecting succeeds (the system completes the
// handshake) and then nothing is ever read or answered. With a full accept
// queue the system drops further connection attempts, so connecting hangs.
class SilentServer {
public:
    enum class Queue { open, full };
    explicit SilentServer(Queue queue = Queue::open);
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }
    // Whether a connection has reached the open queue: the system completes
    // the handshake before the client's connect returns, so this holds as soon
    // as any client has connected.
    bool contacted() const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};
