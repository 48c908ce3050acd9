#pragma once

#include <cstdint>
#include <httplib.h>
#include <optional>
#include <string>

#include "world/state.h"

// Small pieces every handler uses.

// Game replies are UTF-8 mark-up.
void sendMarkup(httplib::Response& res, const std::string& page);

// The signed-in player of the request, or kNobody after writing the
// "not signed in" reply. Call with the state's mutex held.
uint32_t requirePlayer(const httplib::Request& req, httplib::Response& res, WorldState& state);

// A query parameter as a number; nullopt when missing or not a number.
std::optional<int64_t> numberParam(const httplib::Request& req, const char* name);
