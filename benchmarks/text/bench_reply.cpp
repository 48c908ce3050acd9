#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "benchmarks/support/friend_park_reply.h"
#include "text/encoding.h"
#include "text/entities.h"
#include "text/fields.h"
#include "text/records.h"
#include "text/sorting.h"

namespace {

// Markers of the seven friend attributes, in the order they are stored.
constexpr std::string_view kFriendMarkers[] = {"uin=\"",   "cash=\"", "carprice=\"", "nick=\"",
                                               "score=\"", "full=\"", "isDirty=\""};

const RecordPattern& userPattern() {
    static const RecordPattern pattern("<user.*?</user>");
    return pattern;
}

// Conversion, record cutting and the seven attribute cuts per friend, as the
// friend-list load does them before it fills its table.
void BM_FriendParkReply(benchmark::State& state) {
    const std::string& reply = friendParkReply();
    for (auto _ : state) {
        std::string local = utf8ToLocal(reply);
        std::vector<std::string_view> records = userPattern().records(local);
        size_t total = 0;
        for (std::string_view record : records) {
            for (std::string_view marker : kFriendMarkers)
                total += textBetweenView(record, marker, "\"").size();
        }
        benchmark::DoNotOptimize(total);
        if (records.size() != kFriends)
            state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(reply.size()));
    state.counters["records"] = kFriends;
}
BENCHMARK(BM_FriendParkReply)->Unit(benchmark::kMillisecond);

// The three stages alone, to see where the time of the whole goes.
void BM_ReplyConversion(benchmark::State& state) {
    const std::string& reply = friendParkReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(utf8ToLocal(reply));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReplyConversion)->Unit(benchmark::kMillisecond);

void BM_ReplyRecords(benchmark::State& state) {
    const std::string local = utf8ToLocal(friendParkReply());
    for (auto _ : state)
        benchmark::DoNotOptimize(userPattern().records(local));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(local.size()));
}
BENCHMARK(BM_ReplyRecords)->Unit(benchmark::kMillisecond);

// The same pattern kept on the regular-expression engine (JIT where
// available), for comparison with the literal search above.
void BM_ReplyRecordsEngine(benchmark::State& state) {
    static const RecordPattern engine("<user(?:).*?</user>");
    const std::string local = utf8ToLocal(friendParkReply());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.records(local));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(local.size()));
}
BENCHMARK(BM_ReplyRecordsEngine)->Unit(benchmark::kMillisecond);

// Reads every record of the converted reply once per iteration: read(record)
// gives the bytes it read.
template <class Read> void readEachRecord(benchmark::State& state, Read read) {
    const std::string local = utf8ToLocal(friendParkReply());
    const std::vector<std::string_view> records = userPattern().records(local);
    for (auto _ : state) {
        size_t total = 0;
        for (std::string_view record : records)
            total += read(record);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(local.size()));
}

void BM_ReplyAttributes(benchmark::State& state) {
    readEachRecord(state, [](std::string_view record) {
        size_t total = 0;
        for (std::string_view marker : kFriendMarkers)
            total += textBetweenView(record, marker, "\"").size();
        return total;
    });
}
BENCHMARK(BM_ReplyAttributes)->Unit(benchmark::kMillisecond);

// The seven attributes read in one pass over each record, the names worked
// out once, as a friend list's load reads them.
void BM_ReplyAttributesOnePass(benchmark::State& state) {
    static constexpr std::string_view kNames[] = {"uin",   "cash", "carprice", "nick",
                                                  "score", "full", "isDirty"};
    static const AttributeNames names(kNames);
    readEachRecord(state, [](std::string_view record) {
        std::string_view values[std::size(kNames)];
        names.read(record, values);
        size_t total = 0;
        for (std::string_view value : values)
            total += value.size();
        return total;
    });
}
BENCHMARK(BM_ReplyAttributesOnePass)->Unit(benchmark::kMillisecond);

// The nicknames alone decoded.
void BM_ReplyNicknames(benchmark::State& state) {
    const std::string local = utf8ToLocal(friendParkReply());
    const std::vector<std::string_view> records = userPattern().records(local);
    std::vector<std::string_view> nicknames;
    for (std::string_view record : records)
        nicknames.push_back(textBetweenView(record, "nick=\"", "\""));
    for (auto _ : state) {
        size_t total = 0;
        for (std::string_view nickname : nicknames)
            total += decodeHexEntities(nickname).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFriends);
}
BENCHMARK(BM_ReplyNicknames)->Unit(benchmark::kMillisecond);

// The same with the nicknames decoded, the one attribute that needs it.
void BM_FriendParkReplyWithNicknames(benchmark::State& state) {
    const std::string& reply = friendParkReply();
    for (auto _ : state) {
        std::string local = utf8ToLocal(reply);
        size_t total = 0;
        for (std::string_view record : userPattern().records(local)) {
            for (std::string_view marker : kFriendMarkers)
                total += textBetweenView(record, marker, "\"").size();
            total += decodeHexEntities(textBetweenView(record, "nick=\"", "\"")).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_FriendParkReplyWithNicknames)->Unit(benchmark::kMillisecond);

// Ordering a full friend list by total money, descending, as after each load.
void BM_SortFriendsByMoney(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<std::string> keys(kFriends);
    for (std::string& key : keys)
        key = std::to_string(random() % 25000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedRowOrder(keys, SortNumber, true, false));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFriends);
}
BENCHMARK(BM_SortFriendsByMoney)->Unit(benchmark::kMillisecond);

// The same with the totals already numbers, as the friend-list load has them.
void BM_SortFriendTotals(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<double> totals(kFriends);
    for (double& total : totals)
        total = static_cast<double>(random() % 25000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedNumberOrder(totals, false));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFriends);
}
BENCHMARK(BM_SortFriendTotals)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
