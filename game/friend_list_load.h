#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/records.h"
#include "image/record_table.h"
#include "runtime/list_view.h"

// The friend list's reply taken apart into everything a load shows, without
// touching the window or the program-wide state, so that it can run on
// threads of its own: a list of 99,999 friends takes some tens of
// milliseconds to take apart.
struct FriendListLoad {
    explicit FriendListLoad(size_t capacity) : table(capacity) {}

    // The friend table, records 1 to count in reply order (at most the
    // table's capacity).
    RecordTable<16> table;
    int64_t count = 0;
    // The main window's order of the friends (positions in reply order,
    // from 0), as sortListRows orders the rows by total money, richest first.
    std::vector<size_t> ranking;
    // The page's buffer, emptied, for the next load to receive its page into
    // (getGamePage with a room): a list is reloaded again and again.
    std::string pageRoom;
};

// Reads the friend list page (GBK), emptying it as soon as it has been read
// and handing its buffer on in pageRoom; a long list is read on two threads.
// The load is made in the room of the former one (its table, whose capacity
// it keeps; whatever it holds goes), reused while no more than twice what
// the new list needs: on a virtual machine fresh memory costs more than
// filling it.
FriendListLoad friendListLoadOf(std::string page, FriendListLoad room);

// The rows of the two friend lists, made from a friend table as they are
// shown. The table is read as it stands at that moment: a list showing them
// is given new rows whenever the table is filled anew.

// The main window's friend list: friendListCells of each friend, in the
// order of a load's ranking.
class RankedFriendRows : public ListRowSource {
public:
    RankedFriendRows(const RecordTable<16>& table, std::vector<size_t> ranking)
        : table_(table), ranking_(std::move(ranking)) {}
    size_t size() const override { return ranking_.size(); }
    PackedTexts cells(size_t row) const override;
    std::string cell(size_t row, size_t column) const override;

private:
    FriendView rankedFriend(size_t row) const;

    const RecordTable<16>& table_;
    std::vector<size_t> ranking_;
};

// The settings page's friend list: settingsFriendCells of friends 1 to
// count, in reply order.
class SettingsFriendRows : public ListRowSource {
public:
    SettingsFriendRows(const RecordTable<16>& table, size_t count) : table_(table), count_(count) {}
    size_t size() const override { return count_; }
    PackedTexts cells(size_t row) const override;

private:
    const RecordTable<16>& table_;
    size_t count_;
};
