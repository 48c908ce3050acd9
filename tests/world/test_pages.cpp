/*
 * Reads the world's pages exactly as the assistant does: converted to the local encoding, cut into
 * records with lazy patterns, and with each value taken as the text between name=" and the next
 * quote. The first test checks that the friend list, lot page, own cars page and a friend's car
 * page each give a non-empty value for every field the assistant needs. The second runs a world
 * for a day and checks that car reporters come as bar-separated accounts, with the bars written as
 * references.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "game/friends_protocol.h"
#include "game/lot_protocol.h"
#include "tests/support/world_fixture.h"
#include "text/encoding.h"
#include "text/entities.h"
#include "text/fields.h"
#include "text/records.h"
#include "world/markup.h"

using namespace world;

namespace {

// The pages as the assistant reads them: converted to GBK, cut into records
// with its lazy patterns, values cut by their markers.
std::string page(GameClient& client, const std::string& path) {
    return utf8ToLocal(client.get(path));
}

// This takes the first occurrence of name=", so "uin" can match inside "parkuin" or "opuin". That
// is why the checks below require a field to come before any longer name ending in it.
std::string value(std::string_view text, const std::string& name) {
    return textBetween(text, name + "=\"", "\"");
}

TEST(Pages, ReadAsTheAssistantCutsThem) {
    RunningWorld world(8);
    GameClient me = world.signedIn();
    const std::string myNick = utf8ToLocal("停车达人");

    std::string friends = page(me, kFriendListPath);
    RecordPattern users("<user.*?</user>");
    auto userRecords = users.records(friends);
    // Eight friends give nine records, because the signed-in player's own record comes first.
    ASSERT_EQ(userRecords.size(), 9u);
    EXPECT_EQ(value(friends, "code"), "0");
    EXPECT_EQ(value(userRecords[0], "uin"), "100001");
    EXPECT_EQ(decodeHexEntities(value(userRecords[0], "nick")), myNick);
    for (std::string_view u : userRecords)
        for (const char* name : {"uin", "cash", "carprice", "nick", "score", "full", "isDirty"})
            EXPECT_FALSE(value(u, name).empty()) << name << " in " << u;

    // The page's money comes before any place's getmoney.
    std::string lot = page(me, lotPagePath("100001"));
    EXPECT_EQ(value(lot, "money"), "30000");
    EXPECT_EQ(value(lot, "isDirty"), "0");
    EXPECT_FALSE(value(lot, "regtime").empty());
    RecordPattern placePattern("<p type.*?</p>");
    auto places = placePattern.records(lot);
    // The first place holds colour 5, and each of the other three holds a car whose uin is not the
    // lot owner's.
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(value(places[0], "color"), "5");
    for (size_t k = 1; k < places.size(); ++k) {
        EXPECT_NE(places[k].find("carno=\""), std::string_view::npos);
        EXPECT_NE(value(places[k], "uin"), "100001");
        EXPECT_FALSE(decodeHexEntities(value(places[k], "nick")).empty());
    }

    // Own cars are cut up to reportUin=, and every field they need comes first.
    std::string mine = page(me, kMyCarsPath);
    // The pattern stops at reportUin=, so every field the assistant reads from an own car must
    // come before it.
    RecordPattern ownCars("<car carno.*?reportUin=");
    auto cars = ownCars.records(mine);
    ASSERT_EQ(cars.size(), 4u);
    for (std::string_view c : cars)
        for (const char* name : {"carno", "carid", "parkuin", "lastpark", "moneyget"})
            EXPECT_FALSE(value(c, name).empty()) << name << " in " << c;

    std::string friendUin = std::string(value(userRecords[1], "uin"));
    std::string theirs = page(me, carPagePath(friendUin));
    EXPECT_FALSE(value(theirs, "cash").empty());
    EXPECT_FALSE(value(theirs, "icarnum").empty());
    RecordPattern friendCars("<car carno.*?</car>");
    // The count the page declares must match the car records actually cut from it.
    EXPECT_EQ(std::to_string(friendCars.records(theirs).size()), value(theirs, "icarnum"));
}

// In the default world, a day on, the friends have reported cars once, twice
// and three times; the reporters arrive with the bars written as references,
// decode to distinct accounts, and the lot's owner is never among them.
TEST(Pages, ReportersOfADefaultWorldDecodeToAccountsSeparatedByBars) {
    RunningWorld world(20, 0, 1);
    GameClient me = world.signedIn();
    world.advance(kMinutesPerDay);
    RecordPattern carPattern("<car carno.*?</car>");
    RecordPattern userPattern("<user.*?</user>");
    std::map<size_t, int> carsByReporters;
    std::string friends = page(me, kFriendListPath);
    for (std::string_view u : userPattern.records(friends)) {
        std::string info = page(me, carPagePath(value(u, "uin")));
        for (std::string_view c : carPattern.records(info)) {
            std::string raw = value(c, "reportUin");
            if (raw.empty())
                continue;
            std::string reporters = decodeHexEntities(raw);
            std::set<std::string> accounts;
            size_t count = 0;
            // `start <= size` lets a trailing bar yield a final empty piece, which parseNumber
            // then refuses. For "1|2" the pieces are "1" and "2", so count is 2.
            for (size_t start = 0; start <= reporters.size(); ++count) {
                size_t bar = std::min(reporters.find('|', start), reporters.size());
                std::string account = reporters.substr(start, bar - start);
                EXPECT_TRUE(parseNumber(account)) << reporters;
                EXPECT_NE(account, value(c, "parkuin")) << reporters;
                accounts.insert(account);
                start = bar + 1;
            }
            EXPECT_EQ(accounts.size(), count) << reporters;
            // No literal bar may appear, because bars must arrive as &#x007C;.
            EXPECT_EQ(raw.find('|'), std::string::npos) << raw;
            if (count > 1) {
                EXPECT_NE(raw.find("&#x007C;"), std::string::npos) << raw;
            }
            // Cars with three or more reporters share one bucket, and each of the three buckets
            // must be non-empty.
            ++carsByReporters[std::min<size_t>(count, 3)];
        }
    }
    EXPECT_GT(carsByReporters[1], 0);
    EXPECT_GT(carsByReporters[2], 0);
    EXPECT_GT(carsByReporters[3], 0);
}

} // namespace
