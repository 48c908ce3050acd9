/*
 * Checks that the friend picked in 超级列表框_设置好友列表 is added to the no-ticket list only once however
 * often it is added, that nothing is added with no pick, and that the no-park list gets its own
 * copy of the row.
 */
#include <gtest/gtest.h>
#include <string>

#include "game/friends_protocol.h"
#include "game/settings_lists.h"
#include "tests/support/game_fixture.h"

namespace {

using SettingsLists = GameTest;

TEST_F(SettingsLists, TakeEachFriendOnce) {
    ListView& friends = main().超级列表框_设置好友列表;
    friends.addRow({"200", "a", "-"});
    friends.addRow({"300", "b", "-"});
    addToNoTicketList(main()); // nothing picked: nothing added
    EXPECT_EQ(main().超级列表框_不贴条列表.rowCount(), 0);

    // Rows count from zero, so row 1 is the "300" friend.
    friends.selectRow(1);
    addToNoTicketList(main());
    addToNoTicketList(main());
    addToNoParkList(main());
    const ListView& noTicket = main().超级列表框_不贴条列表;
    ASSERT_EQ(noTicket.rowCount(), 1);
    EXPECT_EQ(noTicket.cellText(0, kSettingsFriendUin), "300");
    EXPECT_EQ(main().超级列表框_设置不停车列表.cellText(0, kSettingsFriendPlace), "-");
    EXPECT_TRUE(inNoTicketList(main(), "300"));
    EXPECT_FALSE(inNoParkList(main(), "200"));
}

} // namespace
