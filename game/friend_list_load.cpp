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

// A long list is read in parts of about this size, on two threads that each
// take the next part when done with one: the two cores of a small machine
// need not be equally fast. Some 1,700 friends a part.
constexpr size_t kPartBytes = 256 * 1024;

// Runs read(part) for every part from 0 to count, on two threads when there
// are several.
void readShared(size_t count, const std::function<void(size_t)>& read) {
    std::atomic<size_t> next = 0;
    auto readParts = [&] {
        for (size_t part = next.fetch_add(1); part < count; part = next.fetch_add(1))
            read(part);
    };
    std::optional<SideThread> other;
    if (count > 1) {
        try {
            other.emplace(readParts);
        } catch (const std::system_error&) {
            // No second thread to be had: this one reads it all.
        }
    }
    readParts();
    if (other)
        other->join();
}

} // namespace

FriendListLoad friendListLoadOf(std::string page, FriendListLoad room) {
    FriendListLoad load = std::move(room);
    // The records are cut from the page part by part, each part's in a list
    // of its own: a list of them all would grow step by step to megabytes.
    const std::vector<std::string_view> parts = friendPageParts(page, kPartBytes);
    std::vector<std::vector<std::string_view>> records(parts.size());
    readShared(parts.size(),
               [&](size_t part) { records[part] = friendRecordTextsOf(parts[part]); });
    // Where each part's friends start in reply order.
    std::vector<size_t> firsts(parts.size() + 1, 0);
    for (size_t part = 0; part < parts.size(); ++part)
        firsts[part + 1] = firsts[part] + records[part].size();
    const size_t count = std::min(firsts.back(), load.table.capacity());
    const bool keepRoom = count > 0 && count * 2 >= static_cast<size_t>(load.count);
    load.count = static_cast<int64_t>(count);
    // Every friend is read once, in reply order, into its table record and
    // its total: memory written in order goes fast, and a list of 100,000
    // friends is more than the caches hold. Each record is replaced whole, so
    // the former ones stay until then.
    if (keepRoom) {
        load.table.keepRecords(static_cast<int64_t>(count));
    } else {
        load.table.clear();
        load.table.createRecords(static_cast<int64_t>(count));
    }
    std::vector<double> totals(count);
    readShared(parts.size(), [&](size_t part) {
        std::string nickname;
        for (size_t k = firsts[part]; k < firsts[part + 1] && k < count; ++k) {
            const FriendView f = friendViewOf(records[part][k - firsts[part]], nickname);
            storeFriend(load.table, static_cast<int64_t>(k + 1), f);
            totals[k] = friendTotalMoney(f.cash, f.carprice);
        }
    });
    std::vector<std::vector<std::string_view>>().swap(records);
    // The buffer is kept for the next load, its pages present: handing them
    // back lazily (to be taken only should the system run short) made filling
    // them again cost a third of the download on a virtual machine.
    page.clear();
    load.pageRoom = std::move(page);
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
