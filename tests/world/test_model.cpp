#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "world/catalogue.h"
#include "world/model.h"

using namespace world;

namespace {

WorldSetup setupWith(int friends, double speed) {
    WorldSetup setup;
    setup.seed = 3;
    setup.friends = friends;
    setup.password = "secret";
    setup.speed = speed;
    return setup;
}

TEST(GameClock, RunsAtTheSetSpeedAndJumpsOnAdvance) {
    World frozen(setupWith(0, 0));
    int64_t start = frozen.now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(frozen.now(), start);
    frozen.advance(90);
    EXPECT_EQ(frozen.now(), start + 90);
    EXPECT_EQ(frozen.timeText(start + 90), "12-01 09:30");
    EXPECT_EQ(frozen.dateText(start), "2026-12-01");

    // 600000 game minutes per real minute: 10000 per second.
    World fast(setupWith(0, 600000));
    int64_t fastStart = fast.now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(fast.now() - fastStart, 300);
}

// After weeks of friends coming and going, every car stands where its lot
// says, in a friend's lot, never in its owner's, and the love place holds
// only cars of the lot's love colour. The demo players' cars that were home
// at the start are home still: nobody plays for them.
TEST(LivingWorld, FriendsKeepTheLotsConsistentOverWeeks) {
    for (int players : {1, 3}) {
        SCOPED_TRACE(std::to_string(players) + " demo players");
        WorldSetup setup = setupWith(300, 0);
        setup.players = players;
        World world(setup);
        std::vector<uint32_t> homeAtStart;
        for (uint32_t p = 0; p < world.demoPlayerCount(); ++p)
            for (uint32_t c : world.player(p).cars)
                if (world.car(c).lot == kNobody)
                    homeAtStart.push_back(c);
        EXPECT_EQ(homeAtStart.size(), 2u * static_cast<size_t>(players));
        world.advance(21 * kMinutesPerDay);
        for (uint32_t c : homeAtStart)
            EXPECT_EQ(world.car(c).lot, kNobody) << "car " << world.car(c).id;
        int parked = 0;
        for (uint32_t p = 0; p < world.playerCount(); ++p) {
            const Player& player = world.player(p);
            for (uint32_t c : player.cars) {
                const Car& car = world.car(c);
                ASSERT_EQ(car.owner, p);
                if (car.lot == kNobody)
                    continue;
                ++parked;
                EXPECT_NE(car.lot, p);
                EXPECT_TRUE(world.areFriends(p, car.lot));
                ASSERT_GE(car.place, 1);
                ASSERT_LE(car.place, kPlaces);
                EXPECT_EQ(world.player(car.lot).places[car.place - 1], c);
                EXPECT_LE(car.reporters.size(), 3u);
                if (car.place == 1) {
                    EXPECT_EQ(car.colour, world.player(car.lot).loveColour);
                }
                EXPECT_TRUE(modelHasColour(*findCarModel(car.model), car.colour));
            }
            for (int place = 1; place <= kPlaces; ++place) {
                uint32_t c = player.places[place - 1];
                if (c != kNobody) {
                    EXPECT_EQ(world.car(c).lot, p);
                    EXPECT_EQ(world.car(c).place, place);
                }
            }
        }
        EXPECT_GT(parked, 300);
    }
}

// Any world of three friends or more has no reportable car at the start and
// one a few minutes later: a friend's car in another friend's lot.
TEST(LivingWorld, AReportableCarAppearsMinutesIntoAnyWorldOfThreeFriends) {
    auto reportable = [](const World& world) {
        int found = 0;
        for (uint32_t p = 0; p < world.playerCount(); ++p)
            for (uint32_t c : world.player(p).cars) {
                const Car& car = world.car(c);
                found += world.player(p).simulated && car.lot != kNobody &&
                         car.lot != world.demoPlayer() &&
                         world.minutesStanding(car) >= kReportableMinutes;
            }
        return found;
    };
    for (int friends : {3, 4, 7, 40})
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            WorldSetup setup = setupWith(friends, 0);
            setup.seed = seed;
            World world(setup);
            EXPECT_EQ(reportable(world), 0) << friends << " friends, seed " << seed;
            world.advance(5);
            EXPECT_GT(reportable(world), 0) << friends << " friends, seed " << seed;
        }
}

} // namespace
