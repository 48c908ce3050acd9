// The friend-list load of 99,999 friends without the network: the reply
// taken apart into the friend table and the ranking (on two threads, in the
// former load's room, as a reload does), and the rows the friend list makes
// when a change asks for all of them, or reads one column down the list.

#include <benchmark/benchmark.h>
#include <string>
#include <utility>

#include "benchmarks/support/friend_park_reply.h"
#include "game/friend_list_load.h"
#include "game/friends_protocol.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

const std::string& friendListPage() {
    static const std::string page = utf8ToLocal(friendParkReply());
    return page;
}

void BM_FriendListLoad(benchmark::State& state) {
    FriendListLoad load(ProgramState::kFriendCapacity);
    for (auto _ : state) {
        state.PauseTiming();
        std::string page = friendListPage();
        state.ResumeTiming();
        load = friendListLoadOf(std::move(page), std::move(load));
        if (load.count != kFriends)
            state.SkipWithError("wrong friend count");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFriends);
}
BENCHMARK(BM_FriendListLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads every row of a loaded ranked list once per iteration: read(rows,
// row) gives the bytes it read.
template <class Read> void readRankedRows(benchmark::State& state, Read read) {
    FriendListLoad load = friendListLoadOf(friendListPage(), FriendListLoad(kFriends));
    const RankedFriendRows rows(load.table, load.ranking);
    for (auto _ : state) {
        size_t bytes = 0;
        for (size_t row = 0; row < rows.size(); ++row)
            bytes += read(rows, row);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFriends);
}

// Every row of the ranked friend list, as sorting it by another column first
// makes them.
void BM_RankedRowsMadeAll(benchmark::State& state) {
    readRankedRows(state, [](const RankedFriendRows& rows, size_t row) {
        return rows.cells(row)[kFriendUin].size();
    });
}
BENCHMARK(BM_RankedRowsMadeAll)->Unit(benchmark::kMillisecond);

// One column read down the whole ranked list, as finding the player's place
// in it does.
void BM_RankedColumnRead(benchmark::State& state) {
    readRankedRows(state, [](const RankedFriendRows& rows, size_t row) {
        return rows.cell(row, kFriendUin).size();
    });
}
BENCHMARK(BM_RankedColumnRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
