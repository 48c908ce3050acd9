#include "game/friend_list_load.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

#include "game/friends_protocol.h"
#include "game/records.h"
#include "text/memory.h"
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
    if (count > kRun) {
        try {
            std::thread other(readRuns);
            readRuns();
            other.join();
            return;
        } catch (const std::system_error&) {
            // No second thread to be had: this one reads it all.
        }
    }
    readRuns();
}

} // namespace

FriendListLoad friendListLoadOf(std::string page, size_t capacity) {
    FriendListLoad load(capacity);
    std::vector<std::string_view> records = friendRecordTextsOf(page);
    const size_t count = std::min(records.size(), capacity);
    load.count = static_cast<int64_t>(count);
    std::vector<size_t> ranking;
    {
        std::vector<double> totals(count);
        readShared(count, [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k) {
                const FriendMoney money = friendMoneyOf(records[k]);
                totals[k] = friendTotalMoney(money.cash, money.carprice);
            }
        });
        // The order sortListRows gives by total money, richest first.
        ranking = sortedNumberOrder(totals, false);
    }
    // Every friend is read once, in reply order, into its table record, its
    // settings row and its friend row, each written in turn: memory written
    // in order goes fast, and a list of 100,000 rows is more than the caches
    // hold.
    load.table.createRecords(static_cast<int64_t>(count));
    reserveLarge(load.settings, count);
    load.settings.resize(count);
    std::vector<ListRow> rows;
    reserveLarge(rows, count);
    rows.resize(count);
    readShared(count, [&](size_t begin, size_t end) {
        std::string nickname;
        for (size_t k = begin; k < end; ++k) {
            const FriendView f = friendViewOf(records[k], nickname);
            storeFriend(load.table, static_cast<int64_t>(k + 1), f);
            rows[k].cells = friendListCells(f);
            load.settings[k].cells = settingsFriendCells(f);
        }
    });
    std::vector<std::string_view>().swap(records);
    std::string().swap(page);
    // Then the friend rows move into ranking order, each read from where it
    // lies, asked for a few rows ahead so that the reads overlap.
    reserveLarge(load.ranked, count);
    load.ranked.resize(count);
    readShared(count, [&](size_t begin, size_t end) {
        constexpr size_t kAhead = 16;
        for (size_t rank = begin; rank < end; ++rank) {
            if (rank + kAhead < end)
                __builtin_prefetch(&rows[ranking[rank + kAhead]]);
            load.ranked[rank] = std::move(rows[ranking[rank]]);
        }
    });
    return load;
}
