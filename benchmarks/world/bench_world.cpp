// Figures of voxa-world's server, as the assistant meets it:
// - a thousand game requests over one kept-alive connection;
// - a request from a fresh client while a dozen clients hang in their headers;
// - a world of 99,999 friends: one friend list over a kept-alive connection,
//   and the resident memory of the program (counters rss_start_MiB and
//   rss_end_MiB) after it served 128 friend lists to 16 connections at a
//   time, the world changing between rounds so that each round builds anew.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "text/digest.h"
#include "world/server.h"

extern char** environ;

namespace {

const char kPassword[] = "secret";

std::string cookiePair(const std::string& setCookie) {
    return setCookie.substr(0, setCookie.find(';'));
}

// Signs in as the demo player with the test mode's code; returns the cookies
// to send, or empty.
std::string signIn(httplib::Client& client) {
    auto picture = client.Get("/getimage");
    if (!picture)
        return {};
    std::string cookie = cookiePair(picture->get_header_value("Set-Cookie"));
    auto login =
        client.Post("/login", httplib::Headers{{"Cookie", cookie}},
                    "u=100001&p=" + loginHash(md5Thrice(kPassword), "ABCD") + "&verifycode=ABCD",
                    "application/x-www-form-urlencoded");
    if (!login || login->get_header_value("Set-Cookie").empty())
        return {};
    return cookie + "; " + cookiePair(login->get_header_value("Set-Cookie"));
}

// A world in this process on a free loopback port, its clock stopped.
struct LocalWorld {
    explicit LocalWorld(int friends) : server(setup(friends), options()) {
        port = server.bind();
        server.start();
    }
    static world::WorldSetup setup(int friends) {
        world::WorldSetup s;
        s.friends = friends;
        s.password = kPassword;
        s.speed = 0;
        return s;
    }
    static world::ServerOptions options() {
        world::ServerOptions o;
        o.port = 0;
        o.testMode = true;
        return o;
    }
    world::WorldServer server;
    int port = -1;
};

void BM_ThousandRequestsOverOneConnection(benchmark::State& state) {
    LocalWorld world(20);
    httplib::Client client("127.0.0.1", world.port);
    client.set_keep_alive(true);
    httplib::Headers cookie{{"Cookie", signIn(client)}};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto res = client.Get("/cgi-bin/parker_user_front?uin=100001", cookie);
            if (!res || res->body.find("code=\"0\"") == std::string::npos) {
                state.SkipWithError("no lot page");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandRequestsOverOneConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

// Connections that send the start of a request and then nothing more.
std::vector<int> hangingClients(int port, int count) {
    std::vector<int> sockets;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const char start[] = "GET /cgi-bin/parker_user_friendpark HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < count; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            break;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            send(fd, start, sizeof start - 1, MSG_NOSIGNAL) < 0) {
            close(fd);
            break;
        }
        sockets.push_back(fd);
    }
    return sockets;
}

void BM_RequestWhileTwelveClientsHang(benchmark::State& state) {
    LocalWorld world(20);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> hanging = hangingClients(world.port, 12);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.ResumeTiming();
        httplib::Client client("127.0.0.1", world.port);
        client.set_read_timeout(60, 0);
        auto res = client.Get("/voxahome_v2/parker/js/cars.js");
        state.PauseTiming();
        if (!res || res->status != 200)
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

// voxa-world as its own process, for its memory figures.
class WorldProcess {
public:
    explicit WorldProcess(const std::vector<std::string>& options) {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {VOXA_WORLD_BINARY, "--port",     "0",
                                         "--test",          "--password", kPassword};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, VOXA_WORLD_BINARY, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[256];
        if (lines && std::fgets(line, sizeof line, lines))
            std::sscanf(line, "listening on http://127.0.0.1:%d", &port_);
        output_ = lines;
    }
    ~WorldProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_)
            std::fclose(output_);
    }
    int port() const { return port_; }

    // Resident memory in MiB, from /proc.
    double residentMiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                double kib = 0;
                status >> kib;
                return kib / 1024;
            }
            status.ignore(1 << 12, '\n');
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    int port_ = -1;
    FILE* output_ = nullptr;
};

WorldProcess& bigWorld() {
    static WorldProcess world({"--friends", "99999", "--speed", "0"});
    return world;
}

void BM_FriendListOf99999(benchmark::State& state) {
    httplib::Client client("127.0.0.1", bigWorld().port());
    client.set_keep_alive(true);
    client.set_read_timeout(60, 0);
    httplib::Headers cookie{{"Cookie", signIn(client)}};
    for (auto _ : state) {
        auto res = client.Get("/cgi-bin/parker_user_friendpark", cookie);
        if (!res || res->body.size() < 10'000'000) {
            state.SkipWithError("short friend list");
            return;
        }
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(res->body.size()));
    }
}
BENCHMARK(BM_FriendListOf99999)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryServing99999ToManyConnections(benchmark::State& state) {
    WorldProcess& world = bigWorld();
    httplib::Client control("127.0.0.1", world.port());
    std::string cookie = signIn(control);
    double start = world.residentMiB();
    for (auto _ : state) {
        for (int round = 0; round < 8; ++round) {
            control.Post("/world/advance?minutes=1", "", "application/x-www-form-urlencoded");
            std::vector<std::thread> clients;
            for (int k = 0; k < 16; ++k)
                clients.emplace_back([&] {
                    httplib::Client client("127.0.0.1", world.port());
                    client.set_read_timeout(60, 0);
                    auto res = client.Get("/cgi-bin/parker_user_friendpark", {{"Cookie", cookie}});
                    benchmark::DoNotOptimize(res);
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
