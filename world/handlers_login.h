#pragma once

#include <httplib.h>

#include "world/state.h"

namespace world {

// "/getimage": a verification picture, its code remembered for the client's
// "verifysession" cookie. "/login": checks the account, the password hash and
// the code, and on success sets the "vsession" cookie the game paths require.
void addLoginHandlers(httplib::Server& server, WorldState& state);

} // namespace world
