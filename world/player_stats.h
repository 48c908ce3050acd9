#pragma once

#include <cstdint>
#include <httplib.h>
#include <string>

#include "world/state.h"

namespace world {

// What the world counted of one player, for checking long runs against what
// a client recorded: one "NAME COUNT" line each for sign-ins, sessions-ended,
// the commands applied by kind (park, ticket, report, buy, exchange, message,
// register), and applied, their sum.
std::string playerStatsText(const WorldState& state, uint32_t player);

// Test mode: GET /world/stats?player=UIN answers playerStatsText as
// text/plain; 404 for an unknown player, 400 without a number.
void addStatsControl(httplib::Server& server, WorldState& state);

} // namespace world
