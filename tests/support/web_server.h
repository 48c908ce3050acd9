#pragma once

#include <httplib.h>
#include <string>
#include <thread>

// A cpp-httplib server running in its own thread; routes are added to
// server() before start().
class WebServer {
public:
    WebServer() = default;
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    httplib::Server& server() { return server_; }
    // Binds, starts serving and returns the port.
    int start();
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};
