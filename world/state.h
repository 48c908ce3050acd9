#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "world/faults.h"
#include "world/model.h"
#include "world/sessions.h"

namespace world {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 18765;
    int challengeEvery = 0;        // every Nth park and ticket asks for a code; 0 never
    bool testMode = false;         // code "ABCD" and the clock control path
    size_t maxBody = 16384;        // bytes of a request body
    int latencyMs = 0;             // every reply waits this long before it is sent
    int64_t sessionMinutes = 1440; // game minutes a sign-in lasts; 0 for ever
    std::vector<FaultRule> faults; // test mode: damaged replies
};

// A page built once for a version of the world and shared by every reply
// that sends it until the world changes: a big world's friend list runs to
// megabytes, and a copy per request would stay with each worker thread.
struct SharedPage {
    uint32_t player = kNobody;
    uint64_t version = 0;
    std::shared_ptr<const std::string> page;
};

// Everything the handlers share. One mutex guards the world and the sessions.
struct WorldState {
    WorldState(const WorldSetup& setup, const ServerOptions& options)
        : world(setup), sessions(options.sessionMinutes), options(options) {
        faults.set(options.faults);
    }

    std::mutex mutex;
    World world;
    Sessions sessions;
    ServerOptions options;
    SharedPage friendList;
    FaultPlan faults;
};

} // namespace world
