#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"
#include "text/encoding.h"
#include "text/entities.h"
#include "text/fields.h"
#include "text/records.h"

using namespace world;

namespace {

// The pages as the assistant reads them: converted to GBK, cut into records
// with its lazy patterns, values cut by their markers.
std::string page(GameClient& client, const std::string& path) {
    return utf8ToLocal(client.get(path));
}

std::string value(std::string_view text, const std::string& name) {
    return textBetween(text, name + "=\"", "\"");
}

TEST(Pages, ReadAsTheAssistantCutsThem) {
    RunningWorld world(8);
    GameClient me = world.signedIn();
    const std::string myNick = utf8ToLocal("停车达人");

    std::string friends = page(me, "/cgi-bin/parker_user_friendpark");
    RecordPattern users("<user.*?</user>");
    auto userRecords = users.records(friends);
    ASSERT_EQ(userRecords.size(), 9u);
    EXPECT_EQ(value(friends, "code"), "0");
    EXPECT_EQ(value(userRecords[0], "uin"), "100001");
    EXPECT_EQ(decodeHexEntities(value(userRecords[0], "nick")), myNick);
    for (std::string_view u : userRecords)
        for (const char* name : {"uin", "cash", "carprice", "nick", "score", "full", "isDirty"})
            EXPECT_FALSE(value(u, name).empty()) << name << " in " << u;

    // The page's money comes before any place's getmoney.
    std::string lot = page(me, "/cgi-bin/parker_user_front?uin=100001");
    EXPECT_EQ(value(lot, "money"), "30000");
    EXPECT_EQ(value(lot, "isDirty"), "0");
    EXPECT_FALSE(value(lot, "regtime").empty());
    RecordPattern placePattern("<p type.*?</p>");
    auto places = placePattern.records(lot);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(value(places[0], "color"), "5");
    for (size_t k = 1; k < places.size(); ++k) {
        EXPECT_NE(places[k].find("carno=\""), std::string_view::npos);
        EXPECT_NE(value(places[k], "uin"), "100001");
        EXPECT_FALSE(decodeHexEntities(value(places[k], "nick")).empty());
    }

    // Own cars are cut up to reportUin=, and every field they need comes first.
    std::string mine = page(me, "/cgi-bin/parker_user_info?field=3");
    RecordPattern ownCars("<car carno.*?reportUin=");
    auto cars = ownCars.records(mine);
    ASSERT_EQ(cars.size(), 4u);
    for (std::string_view c : cars)
        for (const char* name : {"carno", "carid", "parkuin", "lastpark", "moneyget"})
            EXPECT_FALSE(value(c, name).empty()) << name << " in " << c;

    std::string friendUin = std::string(value(userRecords[1], "uin"));
    std::string theirs = page(me, "/cgi-bin/parker_user_info?uin=" + friendUin + "&field=0|3");
    EXPECT_FALSE(value(theirs, "cash").empty());
    EXPECT_FALSE(value(theirs, "icarnum").empty());
    RecordPattern friendCars("<car carno.*?</car>");
    EXPECT_EQ(std::to_string(friendCars.records(theirs).size()), value(theirs, "icarnum"));
}

TEST(Pages, ReportersDecodeToAccountsSeparatedByBars) {
    RunningWorld world(8);
    GameClient me = world.signedIn();
    // Let the friends report one another's cars for a few days.
    world.advance(5 * kMinutesPerDay);
    RecordPattern carPattern("<car carno.*?</car>");
    RecordPattern userPattern("<user.*?</user>");
    int reported = 0;
    std::string friends = page(me, "/cgi-bin/parker_user_friendpark");
    for (std::string_view u : userPattern.records(friends)) {
        std::string info = page(
            me, "/cgi-bin/parker_user_info?uin=" + std::string(value(u, "uin")) + "&field=0|3");
        for (std::string_view c : carPattern.records(info)) {
            std::string reporters = decodeHexEntities(value(c, "reportUin"));
            if (reporters.empty())
                continue;
            ++reported;
            for (char ch : reporters)
                EXPECT_TRUE((ch >= '0' && ch <= '9') || ch == '|') << reporters;
        }
    }
    EXPECT_GT(reported, 0);
}

} // namespace
