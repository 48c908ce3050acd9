#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "tests/support/world_fixture.h"

using namespace world;

namespace {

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

TEST(Robustness, TheClockControlExistsOnlyInTestMode) {
    auto plain = smallWorld(false);
    ASSERT_GT(plain->port(), 0);
    GameClient client(plain->port());
    client.post("/world/advance?minutes=600", "");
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

TEST(Robustness, ClientsStuckInTheirHeadersDoNotHoldUpOthers) {
    RunningWorld world;
    GameClient me = world.signedIn();
    std::vector<int> hanging = hangingClients(world.port, 12);
    ASSERT_EQ(hanging.size(), 12u);
    // A header line a second keeps each stuck client inside the server's read
    // timeout, so that a worker one of them held would stay held: the others
    // can then wait far longer than a busy machine needs before giving up.
    std::promise<void> done;
    std::thread keeper([&hanging, finished = done.get_future()] {
        const char line[] = "X-Still-Typing: 1\r\n";
        while (finished.wait_for(std::chrono::seconds(1)) == std::future_status::timeout)
            for (int fd : hanging)
                send(fd, line, sizeof line - 1, MSG_NOSIGNAL);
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
    done.set_value();
    keeper.join();
    for (int fd : hanging)
        close(fd);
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
