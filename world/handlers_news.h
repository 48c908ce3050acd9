#pragma once

#include <httplib.h>

#include "world/state.h"

namespace world {

// The news feeds ("/cgi-bin/parker_user_dynamic?type=1" cars, "?type=2" lot)
// and sending a message to a friend ("/cgi-bin/parker_user_sendmsg").
void addNewsHandlers(httplib::Server& server, WorldState& state);

} // namespace world
