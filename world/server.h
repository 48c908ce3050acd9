#pragma once

#include <httplib.h>
#include <memory>
#include <thread>

#include "world/guarded_server.h"
#include "world/state.h"

namespace world {

// The four game services on one address: login, game, image and catalogue.
class WorldServer {
public:
    WorldServer(const WorldSetup& setup, const ServerOptions& options);
    ~WorldServer();
    WorldServer(const WorldServer&) = delete;
    WorldServer& operator=(const WorldServer&) = delete;

    // Binds the address; port 0 takes any free port. Returns the port, or -1.
    int bind();
    int port() const { return port_; }
    // Serves until stop(): run() on the calling thread, start() on a thread
    // of its own (bind() first in both cases).
    void run();
    void start();
    void stop();

    // Runs f on the world with the world's mutex held.
    template <typename F> auto withWorld(F f) {
        std::lock_guard lock(state_.mutex);
        return f(state_.world);
    }

private:
    WorldState state_;
    GuardedServer server_;
    std::thread thread_;
    int port_ = -1;
    socket_t listenSocket_ = -1;
};

} // namespace world
