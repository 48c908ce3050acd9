#pragma once

// The world's own paths, answered in test mode only: they move its clock,
// change the faults in force and tell what the world counted, always at once
// and never damaged.
namespace world {

// Every control path starts so; the game's paths never do.
inline constexpr const char* kControlPrefix = "/world/";
// POST ?minutes=N moves the game clock on by N minutes.
inline constexpr const char* kAdvanceClockPath = "/world/advance";
// POST ?rule=…&rule=… replaces the fault rules; no rule clears them.
inline constexpr const char* kFaultRulesPath = "/world/fault";
// GET ?player=UIN: what the world counted of the player (world/player_stats.h).
inline constexpr const char* kStatsPath = "/world/stats";

} // namespace world
