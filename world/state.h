#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "world/model.h"
#include "world/sessions.h"

namespace world {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 18765;
    int challengeEvery = 0; // every Nth park and ticket asks for a code; 0 never
    bool testMode = false;  // code "ABCD" and the clock control path
    size_t maxBody = 16384; // bytes of a request body
};

// Everything the handlers share. One mutex guards the world and the sessions.
struct WorldState {
    WorldState(const WorldSetup& setup, const ServerOptions& options)
        : world(setup), options(options) {}

    std::mutex mutex;
    World world;
    Sessions sessions;
    ServerOptions options;
};

} // namespace world
