#pragma once

#include <httplib.h>

#include "world/state.h"

namespace world {

// The game server's lot, friend, car, park, ticket and report paths, and in
// test mode the clock control "POST /world/advance?minutes=N".
void addGameHandlers(httplib::Server& server, WorldState& state);

} // namespace world
