/*
 * Serves on loopback from its own thread. The destructor stops the server and joins the thread.
 */
#include "tests/support/web_server.h"

#include <chrono>
#include <stdexcept>

WebServer::~WebServer() {
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

// Binds to a free port and throws when no port is bound. It returns only once the server runs,
// since stop() ends only a running server.
int WebServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only ends a server that has begun to run.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

std::string WebServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}
