#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "tests/support/world_fixture.h"
#include "text/fields.h"

using namespace world;

namespace {

using Clock = std::chrono::steady_clock;

TEST(Robustness, MalformedRequestsGetAnErrorNeverData) {
    RunningWorld world;
    GameClient me = world.signedIn();
    const struct {
        bool post;
        std::string path, body, code;
    } cases[] = {
        {false, "/cgi-bin/parker_user_front", "", "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=", "", "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=12ab", "", "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=99999999999999999999", "", "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=12345", "", "-1003"},
        // Accounts typed with blanks, however they are written.
        {false, "/cgi-bin/parker_user_front?uin=%20100001", "", "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=100001%20", "", "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=100+001", "", "-1002"},
        {false, "/cgi-bin/parker_user_info?uin=%20100001&field=0|3", "", "-1002"},
        {true, "/cgi-bin/parker_user_sendmsg", "type=0&words=hi&id=1&note=0&touin= 100001",
         "-1002"},
        {false, "/cgi-bin/parker_user_front?uin=100002", "", "-31035"},
        {false, "/cgi-bin/parker_user_info?uin=-1&field=0|3", "", "-1002"},
        {false, "/cgi-bin/parker_user_dynamic", "", "-1002"},
        {true, "/cgi-bin/parker_user_action", "", "-1002"},
        {true, "/cgi-bin/parker_user_action", "parkno=2&&&carid=&opuin", "-1002"},
        {true, "/cgi-bin/parker_user_pin",
         "words=%&note=0&type=0&cmd=102&carid=1&parkno=%zz&opuin=1", "-1002"},
        {true, "/cgi-bin/parker_user_pin", "words=&note=0&type=0&cmd=102&carid=1&parkno=9&opuin=1",
         "-31022"},
        {true, "/cgi-bin/parker_user_sendmsg", "type=0&words=hi", "-1002"},
        {true, "/cgi-bin/parker_user_newcar", "cmd=999&carno=1&carcolor=1", "-1002"},
    };
    for (const auto& c : cases) {
        std::string reply = c.post ? me.post(c.path, c.body) : me.get(c.path);
        EXPECT_EQ(me.status(), 200) << c.path << " " << c.body;
        EXPECT_EQ(attribute(reply, "code"), c.code) << c.path << " " << c.body;
        EXPECT_EQ(reply.find("<p type"), std::string::npos);
        EXPECT_EQ(reply.find("<car carno"), std::string::npos);
    }
}

TEST(Robustness, OversizedBodiesAndWrongMethodsGetHttpErrors) {
    RunningWorld world;
    GameClient me = world.signedIn();
    me.post("/cgi-bin/parker_user_sendmsg",
            "type=0&words=" + std::string(100000, 'a') + "&touin=1");
    EXPECT_EQ(me.status(), 413);
    me.get("/cgi-bin/parker_user_action");
    EXPECT_GE(me.status(), 400);
    me.post("/cgi-bin/parker_user_friendpark", "x=1");
    EXPECT_GE(me.status(), 400);
    me.get("/no/such/path");
    EXPECT_EQ(me.status(), 404);
    // The world still answers afterwards.
    EXPECT_EQ(attribute(me.get("/cgi-bin/parker_user_friendpark"), "code"), "0");
}

// A world of two friends on a free port, with the server options given.
std::unique_ptr<WorldServer> smallWorld(bool testMode, int latencyMs = 0) {
    WorldSetup setup;
    setup.password = "secret";
    setup.friends = 2;
    ServerOptions options;
    options.port = 0;
    options.testMode = testMode;
    options.latencyMs = latencyMs;
    auto server = std::make_unique<WorldServer>(setup, options);
    if (server->bind() > 0)
        server->start();
    return server;
}

TEST(Robustness, TheControlPathsExistOnlyInTestMode) {
    auto plain = smallWorld(false);
    ASSERT_GT(plain->port(), 0);
    GameClient client(plain->port());
    client.post("/world/advance?minutes=600", "");
    EXPECT_EQ(client.status(), 404);
    client.get("/world/stats?player=100001");
    EXPECT_EQ(client.status(), 404);

    RunningWorld test;
    GameClient control(test.port);
    for (const char* bad : {"", "?minutes=", "?minutes=-5", "?minutes=abc", "?minutes=999999999"}) {
        control.post(std::string("/world/advance") + bad, "");
        EXPECT_EQ(control.status(), 400) << bad;
    }
    control.post("/world/advance?minutes=0", "");
    EXPECT_EQ(control.status(), 200);
}

TEST(Robustness, ConcurrentPlayersKeepTheWorldConsistent) {
    RunningWorld world(40);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            GameClient me = world.signedIn();
            for (int i = 0; i < 15; ++i) {
                std::string reply;
                switch ((i + t) % 5) {
                case 0:
                    reply = me.get("/cgi-bin/parker_user_friendpark");
                    break;
                case 1:
                    reply = me.get("/cgi-bin/parker_user_front?uin=100001");
                    break;
                case 2:
                    reply = me.get("/cgi-bin/parker_user_info?field=3");
                    break;
                case 3:
                    reply = me.post("/cgi-bin/parker_user_pin",
                                    "words=&note=0&type=1&cmd=102&carid=2000005&parkno=2&opuin=1");
                    break;
                default:
                    world.advance(37);
                    reply = me.get("/cgi-bin/parker_user_dynamic?type=2");
                }
                if (attribute(reply, "code").empty())
                    ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // Every car stands in at most one place, and every place names a car that stands there.
    world.server->withWorld([](World& w) {
        for (uint32_t p = 0; p < w.playerCount(); ++p)
            for (int place = 1; place <= kPlaces; ++place) {
                uint32_t c = w.player(p).places[place - 1];
                if (c != kNobody) {
                    EXPECT_EQ(w.car(c).lot, p);
                    EXPECT_EQ(w.car(c).place, place);
                }
            }
        return 0;
    });
}

bool sendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

struct Received {
    std::string bytes;
    bool closed = false;
};

// What the world sends on the connection until it closes it or `until`
// passes; with oneReply, only until one whole reply (its Content-Length body
// included) has come.
Received readFrom(int fd, Clock::time_point until, bool oneReply) {
    Received got;
    for (;;) {
        if (oneReply) {
            const size_t head = got.bytes.find("\r\n\r\n");
            const std::string length =
                head == std::string::npos ? "" : textBetween(got.bytes, "Content-Length: ", "\r\n");
            if (!length.empty() && got.bytes.size() >= head + 4 + std::stoul(length))
                return got;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd watched{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            return got;
        char buffer[4096];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            got.closed = true;
            return got;
        }
        got.bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Whether a request on the connection is answered (with any status).
bool answered(int fd, const std::string& request) {
    return fd >= 0 && sendAll(fd, request) &&
           readFrom(fd, Clock::now() + std::chrono::seconds(30), true)
                   .bytes.rfind("HTTP/1.1 ", 0) == 0;
}

// Clients that send their requests a piece a second stay inside the server's
// read time-out, so that a worker one of them held would stay held; the
// request's deadline takes it back. The others can wait far longer than a
// busy machine needs before giving up, and the stuck ones are given many
// times the deadline, while the trickle could have gone on for hours.
TEST(Robustness, ClientsStuckInTheirRequestsAreCutOffAndDoNotHoldUpOthers) {
    RunningWorld world;
    GameClient me = world.signedIn();
    // Many, but fewer than one address may open.
    std::vector<int> stuck = hangingClients(world.port, 40);
    ASSERT_EQ(stuck.size(), 40u);
    // One more sends its headers whole and then its body a byte at a time.
    const int dripping = connectFrom("127.0.0.1", world.port);
    ASSERT_GE(dripping, 0);
    ASSERT_TRUE(sendAll(dripping, "POST /cgi-bin/parker_user_sendmsg HTTP/1.1\r\nHost: x\r\n"
                                  "Content-Length: 1000\r\n\r\n"));
    std::promise<void> done;
    std::thread keeper([&stuck, dripping, finished = done.get_future()] {
        while (finished.wait_for(std::chrono::seconds(1)) == std::future_status::timeout) {
            for (int fd : stuck)
                sendAll(fd, "X-Still-Typing: 1\r\n");
            sendAll(dripping, "a");
        }
    });
    // A client that gives up after ten seconds still gets its answers, on new
    // connections and on the signed-in one.
    httplib::Client impatient("127.0.0.1", world.port);
    impatient.set_connection_timeout(10, 0);
    impatient.set_read_timeout(10, 0);
    for (int i = 0; i < 3; ++i) {
        auto res = impatient.Get("/voxahome_v2/parker/js/cars.js");
        EXPECT_TRUE(res) << i;
        EXPECT_EQ(res ? res->status : 0, 200);
        impatient.stop();
    }
    EXPECT_EQ(attribute(me.get("/cgi-bin/parker_user_friendpark"), "code"), "0");
    stuck.push_back(dripping);
    const auto until = Clock::now() + std::chrono::seconds(60);
    for (size_t i = 0; i < stuck.size(); ++i)
        EXPECT_TRUE(readFrom(stuck[i], until, false).closed) << i;
    done.set_value();
    keeper.join();
    for (int fd : stuck)
        close(fd);
}

// The header block is counted as it arrives: a client cannot make the world
// keep thousands of lines (each under the library's own line limit).
TEST(Robustness, HeaderBlocksPastTheirLimitsAreRefused) {
    RunningWorld world;
    const ConnectionLimits limits;
    // The request line, a Host line and `fillers` lines of `width` bytes.
    auto request = [](size_t fillers, size_t width) {
        std::string block = "GET /voxahome_v2/parker/js/cars.js HTTP/1.1\r\nHost: x\r\n";
        for (size_t i = 0; i < fillers; ++i)
            block += "X-Filler-" + std::to_string(i) + ": " + std::string(width, 'a') + "\r\n";
        return block + "\r\n";
    };
    const struct {
        const char* what;
        std::string request;
        bool answered;
    } cases[] = {
        {"a browser's few lines", request(12, 40), true},
        {"as many lines as allowed", request(limits.headerLines - 2, 8), true},
        {"one line more", request(limits.headerLines - 1, 8), false},
        {"thousands of short lines", request(5000, 1), false},
        {"long lines past the byte limit", request(limits.headerBytes / 7000 + 1, 7000), false},
    };
    for (const auto& c : cases) {
        const int fd = connectFrom("127.0.0.1", world.port);
        ASSERT_GE(fd, 0);
        sendAll(fd, c.request);
        Received got = readFrom(fd, Clock::now() + std::chrono::seconds(30), true);
        EXPECT_EQ(got.bytes.rfind("HTTP/1.1 200 ", 0) == 0, c.answered) << c.what;
        close(fd);
    }
}

// Loopback addresses other than 127.0.0.1 play other clients.
TEST(Robustness, OneAddressGetsABoundedNumberOfConnections) {
    RunningWorld world;
    const size_t cap = ConnectionLimits{}.connectionsPerAddress;
    const std::string request = "GET /no/such/path HTTP/1.1\r\nHost: x\r\n\r\n";
    // Each of these has had its answer, so the world counts it, and stays open.
    std::vector<int> crowd;
    for (size_t i = 0; i < cap; ++i) {
        crowd.push_back(connectFrom("127.0.0.3", world.port));
        ASSERT_TRUE(answered(crowd.back(), request)) << i;
    }
    const int extra = connectFrom("127.0.0.3", world.port);
    EXPECT_FALSE(answered(extra, request));
    const int other = connectFrom("127.0.0.2", world.port);
    EXPECT_TRUE(answered(other, request));
    // A place comes free when one of the crowd leaves.
    close(crowd.back());
    crowd.pop_back();
    bool admitted = false;
    for (auto until = Clock::now() + std::chrono::seconds(30); !admitted && Clock::now() < until;) {
        const int fd = connectFrom("127.0.0.3", world.port);
        admitted = answered(fd, request);
        close(fd);
    }
    EXPECT_TRUE(admitted);
    for (int fd : crowd)
        close(fd);
    close(extra);
    close(other);
}

// The clock control's bound is ten times what a quiet machine needs, so that a
// busy one does not fail it; the latency is set above that bound. The two
// slow requests run side by side.
TEST(Robustness, RepliesWaitTheSetLatencyButTheClockControlDoesNot) {
    constexpr auto kLatency = std::chrono::milliseconds(1500);
    auto server = smallWorld(true, static_cast<int>(kLatency.count()));
    ASSERT_GT(server->port(), 0);
    auto timed = [&](const std::string& path, bool post) {
        return std::async(std::launch::async, [&server, path, post] {
            GameClient client(server->port());
            auto start = std::chrono::steady_clock::now();
            post ? client.post(path, "") : client.get(path);
            return std::pair(client.status(), std::chrono::steady_clock::now() - start);
        });
    };
    auto script = timed("/voxahome_v2/parker/js/cars.js", false);
    auto page = timed("/cgi-bin/parker_user_friendpark", false);
    auto [control, controlTook] = timed("/world/advance?minutes=1", true).get();
    EXPECT_EQ(control, 200);
    EXPECT_LT(controlTook, kLatency);
    auto [scriptStatus, scriptTook] = script.get();
    EXPECT_EQ(scriptStatus, 200);
    EXPECT_GE(scriptTook, kLatency);
    EXPECT_GE(page.get().second, kLatency);
}

// The bound stays far above the seconds this takes on a busy machine (some
// eight with both cores loaded); it is there for a start-up or a list that
// grows worse than linearly with the friends.
TEST(Robustness, AWorldOfNinetyNineThousandFriendsStartsAndListsThemQuickly) {
    auto start = std::chrono::steady_clock::now();
    RunningWorld world(99999);
    GameClient me = world.signedIn();
    std::string list = me.get("/cgi-bin/parker_user_friendpark");
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(attribute(list, "count"), "100000");
    size_t users = 0;
    for (size_t p = 0; (p = list.find("<user ", p)) != std::string::npos; ++p)
        ++users;
    EXPECT_EQ(users, 100000u);
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_LT(seconds, 60.0);
}

} // namespace
