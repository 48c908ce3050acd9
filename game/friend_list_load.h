#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // The main window's friend list: friendListCells of each friend, in the
    // order sortListRows gives by total money, richest first.
    std::vector<ListRow> ranked;
    // The settings page's friend list: settingsFriendCells, in reply order.
    std::vector<ListRow> settings;
};

// Reads the friend list page (GBK), freeing it as soon as it has been read; a
// long list is read on two threads. The load is made in the room of the
// former one (its table, whose capacity it keeps, and rows; whatever they
// hold goes), reused while no more than twice what the new list needs: on a
// virtual machine fresh memory costs more than filling it.
FriendListLoad friendListLoadOf(std::string page, FriendListLoad room);
