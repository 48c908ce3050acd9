#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "game/friend_list_load.h"
#include "game/friends_protocol.h"
#include "game/records.h"
#include "text/sorting.h"

namespace {

constexpr size_t kCapacity = 99999;

// A friend list page of `count` friends whose money repeats often (ties for
// the ranking) and whose nicknames carry character references.
std::string friendListPage(int count, int seed) {
    std::string page = "<?xml version=\"1.0\"?><parker code=\"0\">\n";
    char record[256];
    for (int k = 0; k < count; ++k) {
        std::snprintf(record, sizeof record,
                      "<user uin=\"%d\" cash=\"%d\" carprice=\"%d\" nick=\"n&#x5F20;%d\" "
                      "score=\"%d\" full=\"0\" isDirty=\"%d\" lv=\"1\"></user>\n",
                      200000 + k, (k * 7 + seed) % 50, (k * 13 + seed) % 40, k, k % 11, k % 2);
        page += record;
    }
    return page + "</parker>\n";
}

// What a load must hold, worked out the long way: every friend's record, the
// friend rows sorted as the list's own number sort orders the totals, the
// settings rows in reply order.
void expectLoadOf(const std::string& page, const FriendListLoad& load) {
    const std::vector<FriendRecord> friends = friendRecordsOf(page);
    ASSERT_EQ(load.count, static_cast<int64_t>(friends.size()));
    std::vector<std::string> totals;
    for (const FriendRecord& f : friends)
        totals.emplace_back(friendListCells(f)[kFriendTotalMoney]);
    const std::vector<size_t> order = sortedRowOrder(totals, SortNumber, true, false);
    const RankedFriendRows ranked(load.table, load.ranking);
    const SettingsFriendRows settings(load.table, static_cast<size_t>(load.count));
    ASSERT_EQ(ranked.size(), friends.size());
    ASSERT_EQ(settings.size(), friends.size());
    for (size_t row = 0; row < friends.size(); ++row) {
        ASSERT_EQ(ranked.cells(row), friendListCells(friends[order[row]])) << row;
        for (size_t column = 0; column < 10; ++column)
            ASSERT_EQ(ranked.cell(row, column), ranked.cells(row)[column]) << row << "," << column;
        ASSERT_EQ(settings.cells(row), settingsFriendCells(friends[row])) << row;
        ASSERT_EQ(load.table.field(static_cast<int64_t>(row + 1), 0), friends[row].uin) << row;
        ASSERT_EQ(load.table.field(static_cast<int64_t>(row + 1), 3), friends[row].nick) << row;
    }
    EXPECT_EQ(load.table.field(static_cast<int64_t>(friends.size() + 1), 0), "")
        << "nothing of a longer former list is left behind";
}

// Each load made in the former one's room holds what a load from nothing
// holds: a list long enough for two threads, a shorter one (the room kept),
// a far shorter one (the room given back), an empty reply, and a long one
// again.
TEST(FriendListLoad, InTheFormerRoomHoldsWhatAFreshLoadHolds) {
    FriendListLoad load(kCapacity);
    int seed = 0;
    for (int count : {6000, 4000, 10, 0, 5000}) {
        const std::string page = count == 0 ? std::string() : friendListPage(count, ++seed);
        load = friendListLoadOf(page, std::move(load));
        expectLoadOf(page, load);
        // The page's buffer comes back empty, for the next load's page.
        EXPECT_TRUE(load.pageRoom.empty());
        EXPECT_GE(load.pageRoom.capacity(), page.size());
    }
}

// A list longer than the table's capacity is cut at the capacity.
TEST(FriendListLoad, StopsAtTheTableCapacity) {
    const std::string page = friendListPage(30, 5);
    const FriendListLoad load = friendListLoadOf(page, FriendListLoad(20));
    EXPECT_EQ(load.count, 20);
    EXPECT_EQ(load.ranking.size(), 20u);
    EXPECT_EQ(load.table.field(20, 0), "200019");
}

} // namespace
