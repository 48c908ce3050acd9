#pragma once

#include <cstdint>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "world/state.h"

namespace world {

// Small pieces every handler uses.

// Game replies are UTF-8 mark-up.
void sendMarkup(httplib::Response& res, const std::string& page);
// The same for a shared page: the reply reads it where it is, without a copy.
void sendMarkup(httplib::Response& res, std::shared_ptr<const std::string> page);

// A game request's hold on the world: the world locked and brought up to the
// present, and the signed-in player. Without a valid session the "not signed
// in" reply is already written and the turn is empty.
struct PlayerTurn {
    std::unique_lock<std::mutex> lock;
    uint32_t player = kNobody;
    explicit operator bool() const { return player != kNobody; }
};
PlayerTurn beginPlayerTurn(const httplib::Request& req, httplib::Response& res, WorldState& state);

// A query parameter as a number; nullopt when missing or not a number.
std::optional<int64_t> numberParam(const httplib::Request& req, const char* name);

} // namespace world
