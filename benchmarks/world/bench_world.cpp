// Figures of voxa-world's server, as the assistant meets it:
// - a thousand game requests over one kept-alive connection;
// - a request from a fresh client while a dozen clients hang in their headers;
// - a world of 99,999 friends: one friend list over a kept-alive connection,
//   and the resident memory of the program (counters rss_start_MiB and
//   rss_end_MiB) after it served 128 friend lists to 16 connections at a
//   time, the world changing between rounds so that each round builds anew.

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "benchmarks/support/world_process.h"
#include "tests/support/world_fixture.h"

extern char** environ;

namespace {

void BM_ThousandRequestsOverOneConnection(benchmark::State& state) {
    RunningWorld world(20);
    GameClient me(world.port, true);
    if (!me.signIn("100001", "secret")) {
        state.SkipWithError("cannot sign in");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            if (me.get("/cgi-bin/parker_user_front?uin=100001").find("code=\"0\"") ==
                std::string::npos) {
                state.SkipWithError("no lot page");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandRequestsOverOneConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RequestWhileTwelveClientsHang(benchmark::State& state) {
    RunningWorld world(20);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> hanging = hangingClients(world.port, 12);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.ResumeTiming();
        GameClient client(world.port);
        std::string script = client.get("/voxahome_v2/parker/js/cars.js");
        state.PauseTiming();
        if (script.empty())
            state.SkipWithError("no catalogue");
        for (int fd : hanging)
            close(fd);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RequestWhileTwelveClientsHang)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

WorldProcess& bigWorld() {
    static WorldProcess world(VOXA_WORLD_BINARY, {"--friends", "99999", "--speed", "0"});
    return world;
}

void BM_FriendListOf99999(benchmark::State& state) {
    GameClient me(bigWorld().port(), true);
    me.signIn("100001", "secret");
    // The first request builds the list; the figure is for sending it again.
    me.get("/cgi-bin/parker_user_friendpark");
    for (auto _ : state) {
        std::string list = me.get("/cgi-bin/parker_user_friendpark");
        if (list.size() < 10'000'000) {
            state.SkipWithError("short friend list");
            return;
        }
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(list.size()));
    }
}
BENCHMARK(BM_FriendListOf99999)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryServing99999ToManyConnections(benchmark::State& state) {
    WorldProcess& world = bigWorld();
    GameClient control(world.port());
    double start = world.residentMiB();
    for (auto _ : state) {
        for (int round = 0; round < 8; ++round) {
            control.post("/world/advance?minutes=1", "");
            std::vector<std::thread> clients;
            for (int k = 0; k < 16; ++k)
                clients.emplace_back([&] {
                    // A client of its own, on connections of its own.
                    GameClient me(world.port());
                    me.signIn("100001", "secret");
                    benchmark::DoNotOptimize(me.get("/cgi-bin/parker_user_friendpark"));
                });
            for (std::thread& t : clients)
                t.join();
        }
    }
    state.counters["rss_start_MiB"] = start;
    state.counters["rss_end_MiB"] = world.residentMiB();
}
BENCHMARK(BM_MemoryServing99999ToManyConnections)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
