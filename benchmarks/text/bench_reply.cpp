#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"
#include "text/entities.h"
#include "text/fields.h"
#include "text/records.h"
#include "text/sorting.h"

namespace {

constexpr int kFriends = 99999;

// Markers of the seven friend attributes, in the order they are stored.
constexpr std::string_view kFriendMarkers[] = {"uin=\"",   "cash=\"", "carprice=\"", "nick=\"",
                                               "score=\"", "full=\"", "isDirty=\""};

// Writes a code unit as the server writes nickname characters.
void appendReference(std::string& out, unsigned unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&#x%04X;", unit);
    out.append(buffer);
}

// A friend-park reply as the game server sends it: UTF-8 mark-up with one
// <user .../> record per friend, nicknames written as character references.
const std::string& friendParkReply() {
    static const std::string reply = [] {
        std::mt19937 random(7);
        // A few common CJK units and ASCII letters, as nicknames mix them.
        const unsigned units[] = {0x5F20, 0x4E09, 0x674E, 0x56DB, 0x5C0F, 0x660E,
                                  0x0041, 0x0062, 0x0037, 0x738B, 0x82B3, 0x8F66};
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<info code=\"0\" msg=\"\xE6\x88\x90\xE5\x8A\x9F\" uin=\"10000\">\n";
        char buffer[256];
        for (int k = 0; k < kFriends; ++k) {
            std::snprintf(buffer, sizeof buffer,
                          "<user uin=\"%d\" cash=\"%u\" carprice=\"%u\" nick=\"", 20000000 + k * 7,
                          static_cast<unsigned>(random() % 5000000),
                          static_cast<unsigned>(random() % 20000000));
            out.append(buffer);
            int length = 2 + static_cast<int>(random() % 6);
            for (int i = 0; i < length; ++i)
                appendReference(out, units[random() % std::size(units)]);
            std::snprintf(buffer, sizeof buffer,
                          "\" score=\"%u\" full=\"%u\" isDirty=\"%u\" lv=\"%u\" "
                          "face=\"http://img.voxa.example/face/%u.gif\"></user>\n",
                          static_cast<unsigned>(random() % 900000),
                          static_cast<unsigned>(random() % 2), static_cast<unsigned>(random() % 2),
                          static_cast<unsigned>(random() % 60), static_cast<unsigned>(k));
            out.append(buffer);
        }
        out.append("</info>\n");
        return out;
    }();
    return reply;
}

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

void BM_ReplyAttributes(benchmark::State& state) {
    const std::string local = utf8ToLocal(friendParkReply());
    const std::vector<std::string_view> records = userPattern().records(local);
    for (auto _ : state) {
        size_t total = 0;
        for (std::string_view record : records) {
            for (std::string_view marker : kFriendMarkers)
                total += textBetweenView(record, marker, "\"").size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(local.size()));
}
BENCHMARK(BM_ReplyAttributes)->Unit(benchmark::kMillisecond);

// The seven attributes read in one pass over each record.
void BM_ReplyAttributesOnePass(benchmark::State& state) {
    static constexpr std::string_view kNames[] = {"uin",   "cash", "carprice", "nick",
                                                  "score", "full", "isDirty"};
    const std::string local = utf8ToLocal(friendParkReply());
    const std::vector<std::string_view> records = userPattern().records(local);
    for (auto _ : state) {
        size_t total = 0;
        for (std::string_view record : records) {
            std::string_view values[std::size(kNames)];
            attributeValues(record, kNames, values);
            for (std::string_view value : values)
                total += value.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(local.size()));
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
