#include "game/friend_list_load.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "game/friends_protocol.h"
#include "game/records.h"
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

} // namespace

FriendListLoad friendListLoadOf(std::string page, FriendListLoad room) {
    FriendListLoad load = std::move(room);
    std::vector<std::string_view> records = friendRecordTextsOf(page);
    const size_t count = std::min(records.size(), load.table.capacity());
    const bool keepRoom = count > 0 && count * 2 >= static_cast<size_t>(load.count);
    load.count = static_cast<int64_t>(count);
    load.table.clear(keepRoom);
    // Every friend is read once, in reply order, into its table record and
    // its total: memory written in order goes fast, and a list of 100,000
    // friends is more than the caches hold.
    load.table.createRecords(static_cast<int64_t>(count));
    std::vector<double> totals(count);
    readShared(count, [&](size_t begin, size_t end) {
        std::string nickname;
        for (size_t k = begin; k < end; ++k) {
            const FriendView f = friendViewOf(records[k], nickname);
            storeFriend(load.table, static_cast<int64_t>(k + 1), f);
            totals[k] = friendTotalMoney(f.cash, f.carprice);
        }
    });
    std::vector<std::string_view>().swap(records);
    std::string().swap(page);
    load.ranking = sortedNumberOrder(totals, false);
    return load;
}

// Friend `row` of the ranking, from the table. Ranked rows lie all over the
// table, each a read from memory rather than the caches: the records a few
// rows on are asked for now, so that a read down the list overlaps them.
FriendView RankedFriendRows::rankedFriend(size_t row) const {
    constexpr size_t kAhead = 16;
    if (row + kAhead < ranking_.size()) {
        if (const auto* ahead = table_.find(static_cast<int64_t>(ranking_[row + kAhead]) + 1)) {
            // A record takes two cache lines.
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        }
    }
    return friendViewAt(table_, static_cast<int64_t>(ranking_[row]) + 1);
}

PackedTexts RankedFriendRows::cells(size_t row) const {
    return friendListCells(rankedFriend(row));
}

std::string RankedFriendRows::cell(size_t row, size_t column) const {
    const FriendView f = rankedFriend(row);
    if (const std::optional<std::string_view> value = friendListValueCell(f, column))
        return std::string(*value);
    return std::string(friendListCells(f)[column]);
}

PackedTexts SettingsFriendRows::cells(size_t row) const {
    return settingsFriendCells(friendViewAt(table_, static_cast<int64_t>(row) + 1));
}
