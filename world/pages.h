#pragma once

#include <cstdint>
#include <string>

#include "world/model.h"

namespace world {

// The game server's replies: UTF-8 mark-up whose data sit in name="value"
// attributes. The first "code" attribute of every reply is its result, and
// the page figures come before any record, so that cutting a value by its
// marker from the whole page finds the page's own.

// A reply that carries only a result code and, for a refusal, its reason.
std::string codePage(const std::string& code, const std::string& message = {});

// The outcome of a park or ticket command, read through "VOXAHOME code=".
std::string commandPage(const Outcome& outcome);

// The outcome of a report, a purchase, a registration or a message.
std::string outcomePage(const Outcome& outcome);

// The lot of owner with its four places, as seen by anybody.
std::string lotPage(World& world, uint32_t owner);

// The signed-in player followed by the friends, one <user> each.
std::string friendListPage(World& world, uint32_t player);

// A player's figures (field 0) and cars (field 3), as the field text asks.
std::string infoPage(World& world, uint32_t player, bool figures, bool cars);

// The news of a player's cars (type 1) or lot (type 2), newest first.
std::string newsPage(World& world, uint32_t player, int type);

// Who reported the player's cars in the last seven days.
std::string reportHistoryPage(World& world, uint32_t player);

} // namespace world
