#include "game/friend_list_load.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "game/friends_protocol.h"
#include "game/records.h"
#include "text/memory.h"
#include "text/side_thread.h"
#include "text/sorting.h"

namespace {

// Runs read(begin, end) over the positions 0 to count in runs of a few
// thousand, for a long list on two threads that each take the next run when
// done with one: the two cores of a small machine need not be equally fast.
void readShared(size_t count, const std::function<void(size_t, size_t)>& read) {
    constexpr size_t kRun = 2048;
    std::atomic<size_t> next = 0;
    auto readRuns = [&] {
        for (size_t begin = next.fetch_add(kRun); begin < count; begin = next.fetch_add(kRun))
            read(begin, std::min(begin + kRun, count));
    };
    std::optional<SideThread> other;
    if (count > kRun) {
        try {
            other.emplace(readRuns);
        } catch (const std::system_error&) {
            // No second thread to be had: this one reads it all.
        }
    }
    readRuns();
    if (other)
        other->join();
}

void emptyRows(std::vector<ListRow>& rows, bool keepRoom) {
    if (keepRoom)
        rows.clear();
    else
        rows = std::vector<ListRow>();
}

} // namespace

FriendListLoad friendListLoadOf(std::string page, FriendListLoad room) {
    FriendListLoad load = std::move(room);
    std::vector<std::string_view> records = friendRecordTextsOf(page);
    const size_t count = std::min(records.size(), load.table.capacity());
    const bool keepRoom = count > 0 && count * 2 >= static_cast<size_t>(load.count);
    load.count = static_cast<int64_t>(count);
    // Three rooms for four lists of rows, each needed at a different time:
    // the former friend list's room takes the new friend rows in reply
    // order, the former settings rows' room the ranked ones, and the settings
    // rows then take the room the friend rows leave.
    load.table.clear(keepRoom);
    std::vector<ListRow> rows = std::exchange(load.ranked, {});
    std::vector<ListRow> ranked = std::exchange(load.settings, {});
    emptyRows(rows, keepRoom);
    emptyRows(ranked, keepRoom);
    // Every friend is read once, in reply order, into its table record, its
    // friend row and its total: memory written in order goes fast, and a
    // list of 100,000 rows is more than the caches hold.
    load.table.createRecords(static_cast<int64_t>(count));
    reserveLarge(rows, count);
    rows.resize(count);
    std::vector<double> totals(count);
    readShared(count, [&](size_t begin, size_t end) {
        std::string nickname;
        for (size_t k = begin; k < end; ++k) {
            const FriendView f = friendViewOf(records[k], nickname);
            storeFriend(load.table, static_cast<int64_t>(k + 1), f);
            rows[k].cells = friendListCells(f);
            totals[k] = friendTotalMoney(f.cash, f.carprice);
        }
    });
    std::vector<std::string_view>().swap(records);
    std::string().swap(page);
    // The order sortListRows gives by total money, richest first; the friend
    // rows move into it, each read from where it lies, asked for a few rows
    // ahead so that the reads overlap.
    const std::vector<size_t> ranking = sortedNumberOrder(totals, false);
    std::vector<double>().swap(totals);
    reserveLarge(ranked, count);
    ranked.resize(count);
    readShared(count, [&](size_t begin, size_t end) {
        constexpr size_t kAhead = 16;
        for (size_t rank = begin; rank < end; ++rank) {
            if (rank + kAhead < end)
                __builtin_prefetch(&rows[ranking[rank + kAhead]]);
            ranked[rank] = std::move(rows[ranking[rank]]);
        }
    });
    load.ranked = std::move(ranked);
    // The settings rows, in reply order, from the table's records.
    load.settings = std::move(rows);
    load.settings.clear();
    load.settings.resize(count);
    readShared(count, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const FriendView f = friendViewAt(load.table, static_cast<int64_t>(k + 1));
            load.settings[k].cells = settingsFriendCells(f);
        }
    });
    return load;
}
