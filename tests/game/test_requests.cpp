#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "game/command_pacer.h"
#include "game/friends_protocol.h"
#include "game/lot_protocol.h"
#include "game/messages_protocol.h"
#include "game/records.h"
#include "game/requests.h"
#include "tests/support/game_fixture.h"

namespace {

using Requests = GameTest;

// The login's cookies reach the game server through the process's store: the
// player's own car page answers without naming the player.
TEST_F(Requests, SignedInPlayerReadsOwnPages) {
    GameReply cars = getGamePage(kMyCarsPath);
    EXPECT_EQ(cars.code(), "0");
    EXPECT_FALSE(ownCarsOf(cars.text()).empty());

    GameReply friends = getGamePage(kFriendListPath);
    EXPECT_EQ(friendRecordsOf(friends.text()).size(), 7u) << "six friends and the player";
}

// Commands (form POSTs) keep the gap after one another; page reads go at
// once, between them as well.
TEST_F(Requests, CommandsArePacedAndReadsAreNot) {
    int64_t now = 0;
    std::vector<int64_t> waits;
    commandPacer() = CommandPacer([&] { return now; },
                                  [&](int64_t ms) {
                                      waits.push_back(ms);
                                      now += ms;
                                  },
                                  [](int64_t, int64_t hi) { return hi; });
    commandPacer().setGap({300, 700});

    postGameForm(kSendMessagePath, "words=a&uin=100002");
    getGamePage(kMyCarsPath);
    now += 200;
    postGameForm(kSendMessagePath, "words=b&uin=100002");
    getGamePage(kFriendListPath);
    getGamePage(kMyCarsPath);
    EXPECT_EQ(waits, (std::vector<int64_t>{500})) << "one wait, for the second command";
}

} // namespace
