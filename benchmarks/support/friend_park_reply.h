#pragma once

#include <string>

// The friends of a long list, as the benchmarks read them.
constexpr int kFriends = 99999;

// A friend-park reply of kFriends friends as the game server sends it: UTF-8
// mark-up with one <user .../> record per friend, nicknames written as
// character references. Made once, the same on every run.
const std::string& friendParkReply();
