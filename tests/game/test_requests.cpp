#include <gtest/gtest.h>

#include "game/records.h"
#include "game/requests.h"
#include "tests/support/game_fixture.h"

namespace {

using Requests = GameTest;

// The login's cookies reach the game server through the process's store: the
// player's own car page answers without naming the player.
TEST_F(Requests, SignedInPlayerReadsOwnPages) {
    GameReply cars = getGamePage("/cgi-bin/parker_user_info?field=3");
    EXPECT_EQ(cars.code(), "0");
    EXPECT_FALSE(ownCarsOf(cars.text()).empty());

    GameReply friends = getGamePage("/cgi-bin/parker_user_friendpark");
    EXPECT_EQ(friendRecordsOf(friends.text()).size(), 7u) << "six friends and the player";
}

} // namespace
