/*
 * Runs the friend views against the fixture's simulated world and checks them against what a
 * signed-in GameClient reads from the same world. Friends advances the world by 600 and loads
 * forty friends plus the player. Its tests then compare the friend list, the settings list, lot
 * details, scan results and the details window with the world's replies. LongFriendList loads 6000
 * friends and then reloads, so the ranking is built from a table made in the former one's room.
 * Tests that change the number of pages in flight rely on TearDown to set it back to 4.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/requests.h"
#include "game/scan.h"
#include "image/state.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "text/numbers.h"
#include "text/sorting.h"

namespace {

// Forty friends whose cars have stood long enough for some to be reported.
class Friends : public GameTest {
protected:
    Friends() : GameTest(40) {}

    void SetUp() override {
        GameTest::SetUp();
        world.advance(600);
        fetchFriendList(main());
    }

    void TearDown() override {
        // Tests here set the pages in flight to 1, 3 or 4, and this puts it back to 4 before the
        // fixture is torn down.
        setPagesInFlight(4);
        GameTest::TearDown();
    }

    ListView& friendList() { return main().超级列表框_好友列表; }
};

TEST_F(Friends, ListMatchesTheWorld) {
    GameClient client = world.signedIn();
    const std::vector<std::string> users = records(client.get(kFriendListPath), "<user", "</user>");
    // The reply holds one record more than the friend count because the player is listed too.
    ASSERT_EQ(users.size(), 41u) << "forty friends and the player";
    EXPECT_EQ(programState().friendCount, 41);
    ASSERT_EQ(friendList().rowCount(), 41);
    EXPECT_EQ(main().超级列表框_设置好友列表.rowCount(), 41);

    // The table keeps the reply's order; the list ranks by total money.
    std::set<std::string> listed;
    // Each row's total money must not exceed the total of the row above, so the list is in
    // descending order; the uins are collected to check that every friend appears.
    for (int row = 0; row < friendList().rowCount(); ++row) {
        listed.insert(friendList().cellText(row, kFriendUin));
        if (row > 0) {
            EXPECT_GE(textToInteger(friendList().cellText(row - 1, kFriendTotalMoney)),
                      textToInteger(friendList().cellText(row, kFriendTotalMoney)));
        }
    }
    // friendAt counts from 1, so table row k+1 holds reply record k, in reply order.
    for (size_t k = 0; k < users.size(); ++k) {
        const std::string uin = attribute(users[k], "uin");
        EXPECT_EQ(friendAt(programState(), static_cast<int64_t>(k + 1)).uin, uin);
        EXPECT_TRUE(listed.count(uin)) << uin;
    }

    // The caption is set before toggling because the result follows from it: from this caption the
    // list re-ranks by score and the caption flips to the other one.
    main().按钮_排名.setCaption(utf8ToLocal("按经验排名"));
    toggleFriendRanking(main());
    EXPECT_EQ(main().按钮_排名.caption(), utf8ToLocal("按资产排名"));
    for (int row = 1; row < friendList().rowCount(); ++row) {
        EXPECT_GE(textToInteger(friendList().cellText(row - 1, kFriendScore)),
                  textToInteger(friendList().cellText(row, kFriendScore)));
    }
}

// A list long enough to be read on two threads comes out as the friend
// table's order sorted by sortedRowOrder, ties included.
class LongFriendList : public GameTest {
protected:
    LongFriendList() : GameTest(6000) {}
};

TEST_F(LongFriendList, RanksAsTheListSortWould) {
    fetchFriendList(main());
    // The reload replaces what the first load showed, the table made in its room.
    reloadFriendList(main());
    const int64_t count = programState().friendCount;
    ASSERT_EQ(count, 6001);
    std::vector<std::string> keys;
    std::vector<FriendRecord> friends;
    for (int64_t k = 1; k <= count; ++k) {
        friends.push_back(friendAt(programState(), k));
        keys.emplace_back(friendListCells(friends.back())[kFriendTotalMoney]);
    }
    // The expected ranking is sortedRowOrder over the table's totals, so ties must come out in the
    // same order as the list's own sort.
    const std::vector<size_t> order = sortedRowOrder(keys, SortNumber, true, false);
    const std::vector<ListRow>& rows = main().超级列表框_好友列表.rows();
    const std::vector<ListRow>& settingsRows = main().超级列表框_设置好友列表.rows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));
    ASSERT_EQ(settingsRows.size(), static_cast<size_t>(count));
    for (size_t row = 0; row < rows.size(); ++row) {
        // List row r holds the friend at order[r], while the settings list keeps table order.
        ASSERT_EQ(rows[row].cells, friendListCells(friends[order[row]])) << row;
        ASSERT_EQ(settingsRows[row].cells, settingsFriendCells(friends[row])) << row;
    }
}

TEST_F(Friends, DetailsShowEachLot) {
    setPagesInFlight(3);
    refreshFriendDetails(main());
    // By the time refreshFriendDetails returns, the refresh has finished and the label's text is
    // back to the plain list title.
    EXPECT_FALSE(detailsRefreshRunning(main()));
    EXPECT_EQ(main().透明标签_好友列表.text(), utf8ToLocal("好友列表："));
    GameClient client = world.signedIn();
    for (int row = 0; row < friendList().rowCount(); ++row) {
        const std::string uin = friendList().cellText(row, kFriendUin);
        LotSummary expected;
        // The player's own row is expected to keep an empty LotSummary, since no lot page is read
        // for it.
        if (uin != kDemoPlayer)
            expected = lotSummaryOf(utf8ToLocal(client.get(lotPagePath(uin))));
        EXPECT_EQ(friendList().cellText(row, kFriendFreePlaces), expected.freePlaces) << uin;
        EXPECT_EQ(friendList().cellText(row, kFriendLovePlace), expected.lovePlace) << uin;
    }
}

TEST_F(Friends, ScanGivesTheSameRowsWhateverIsUnderWay) {
    std::vector<ListRow> oneAtATime;
    // The first pass, one page at a time, sets the reference rows; the pass with four pages must
    // give the same rows in the same order, with the same icons.
    for (int inFlight : {1, 4}) {
        setPagesInFlight(inFlight);
        // Both passes press the button from the same caption and with the same limit of 1000, so
        // only the pages in flight differ.
        main().按钮_开始扫描.setCaption(utf8ToLocal("开始扫描"));
        main().编辑框_举报数量.setText("1000");
        pressScanButton(main());
        // 41 counts every friend and the player.
        EXPECT_EQ(main().标签_扫描数.text(), "41");
        const std::vector<ListRow>& rows = main().超级列表框_搜索车辆.rows();
        EXPECT_EQ(main().标签_发现的总数.text(), std::to_string(rows.size()));
        if (inFlight == 1) {
            oneAtATime = rows;
            EXPECT_FALSE(oneAtATime.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), oneAtATime.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].cells, oneAtATime[r].cells);
            EXPECT_EQ(rows[r].icon, oneAtATime[r].icon);
        }
    }
}

TEST_F(Friends, DetailsWindowShowsTheSelectedFriendsCars) {
    // The details window is checked for a friend, so rows holding the demo player are skipped.
    int row = 0;
    while (friendList().cellText(row, kFriendUin) == kDemoPlayer)
        ++row;
    friendList().selectRow(row);
    const std::string uin = friendList().cellText(row, kFriendUin);
    const std::string nick = friendList().cellText(row, kFriendNick);

    auto details = OpenWindow<FriendDetailsWindow>::open();
    ASSERT_TRUE(details);
    // fillFriendDetails reads the row selected in the main friend list and records its uin in the
    // program state.
    ASSERT_TRUE(fillFriendDetails(details->form(), main()));
    EXPECT_EQ(programState().detailFriendAccount, uin);
    EXPECT_EQ(details->window().title(), nick + "(" + uin + utf8ToLocal(")的信息："));

    GameClient client = world.signedIn();
    const std::string page = client.get(carPagePath(uin));
    EXPECT_EQ(details->form().透明标签_汽车数量.text(), attribute(page, "icarnum"));
    const std::vector<ListLine> cars = friendCarLines(utf8ToLocal(page), uin, programState());
    ListView& list = details->form().超级列表框1;
    ASSERT_EQ(list.rowCount(), static_cast<int>(cars.size()));
    for (int r = 0; r < list.rowCount(); ++r) {
        EXPECT_EQ(list.rows()[r].icon, cars[r].icon);
        EXPECT_EQ(list.cellText(r, kFriendCarId), cars[r].cells[kFriendCarId]);
        // Each car row has one more column after the car id, which is left empty.
        EXPECT_EQ(list.cellText(r, kFriendCarId + 1), "") << "the last hidden column stays empty";
    }
}

} // namespace
