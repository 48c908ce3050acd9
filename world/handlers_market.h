#pragma once

#include <httplib.h>

#include "world/state.h"

namespace world {

// The catalogue script, the logos and car pictures, and buying and exchanging
// cars ("/cgi-bin/parker_user_newcar", commands 105 and 107).
void addMarketHandlers(httplib::Server& server, WorldState& state);

} // namespace world
