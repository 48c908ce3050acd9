/*
 * Tests the game's rules end to end. Each test starts a RunningWorld, signs a client in, reads
 * pages, posts command bodies and reads the pages again to see the effect. The helpers at the top
 * scrape replies with records and attribute, so state is judged the way a client sees it. Time
 * moves only through world.advance, which lets a test put a parked car at an exact number of
 * minutes. Some tests run a lambda against the World through withWorld to compare a page with
 * internal records, and the living-world tests compare runs by seed.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "game/commands_protocol.h"
#include "game/friends_protocol.h"
#include "game/login_protocol.h"
#include "game/lot_protocol.h"
#include "game/messages_protocol.h"
#include "game/news_protocol.h"
#include "tests/support/world_fixture.h"
#include "text/encoding.h"
#include "text/entities.h"
#include "text/fields.h"
#include "world/catalogue.h"
#include "world/control_paths.h"
#include "world/pages.h"

using namespace world;

namespace {

// The signed-in player's own account. friends() drops it from the friend list and cash() reads its
// lot page.
const std::string kMe = "100001";
// Text a ticket reply carries when the car has already left the place.
const std::string kGone = "该车已经开走啦";

// A missing attribute reads as -1, so a number check fails rather than matching zero. Text that is
// not a number makes stoll throw.
int64_t number(const std::string& text) {
    return text.empty() ? -1 : std::stoll(text);
}

// Index k of the result is place k+1. So index 0 is place 1, the love place, and index 1 is place
// 2.
std::vector<std::string> places(GameClient& client, const std::string& uin) {
    return records(client.get(lotPagePath(uin)), "<p type", "</p>");
}

// With no account this reads the player's own cars page; otherwise it reads that account's car
// page.
std::vector<std::string> cars(GameClient& client, const std::string& uin = "") {
    std::string path = uin.empty() ? std::string(kMyCarsPath) : carPagePath(uin);
    return records(client.get(path), "<car carno", "</car>");
}

// The friend list also carries the player's own entry, which is left out here.
std::vector<std::string> friends(GameClient& client) {
    std::vector<std::string> uins;
    for (const std::string& u : records(client.get(kFriendListPath), "<user", "</user>"))
        if (attribute(u, "uin") != kMe)
            uins.push_back(attribute(u, "uin"));
    return uins;
}

// Builds a cmd=102 ticket for the car on the given place, with opuin set to the car's owner. Type
// 0 takes all of the earnings and type 1 half. The words are GBK bytes, the same ones the news
// test later finds in the owner's feed.
std::string ticketBody(const std::string& place, const std::string& type) {
    return "words=\xC4\xE3\xBA\xC3&note=0&type=" + type +
           "&cmd=102&carid=" + attribute(place, "carid") + "&parkno=" + attribute(place, "place") +
           "&opuin=" + attribute(place, "uin");
}

// The player's money as their own lot page shows it.
int64_t cash(GameClient& client) {
    return number(attribute(client.get(lotPagePath(kMe)), "money"));
}

TEST(Tickets, ConfiscateAllOrHalfOfAtMost720MinutesOfIncome) {
    const struct {
        int64_t standing;
        const char* type;
        int64_t cappedMinutes;
        int64_t divisor;
    } cases[] = {
        {500, "0", 500, 1}, {500, "1", 500, 2}, {720, "0", 720, 1},
        {800, "0", 720, 1}, {800, "1", 720, 2},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh world, so one case's ticket does not leave the next case's place
        // empty.
        RunningWorld world;
        GameClient me = world.signedIn();
        std::string place = places(me, kMe)[1];
        ASSERT_NE(attribute(place, "carid"), "");
        // getmoney grows by one for each advanced minute. Advancing by the difference therefore
        // makes it equal to standing, as the next assertion checks.
        world.advance(c.standing - number(attribute(place, "getmoney")));
        place = places(me, kMe)[1];
        ASSERT_EQ(number(attribute(place, "getmoney")), c.standing);

        const CarModelInfo* model = findCarModel(number(attribute(place, "carno")));
        ASSERT_TRUE(model);
        // The expected amount is the standing minutes, capped at 720, times the model's
        // incomeFigure, divided by 5 and then by the divisor, truncating at each step. For
        // example, 800 minutes with type 1 and an incomeFigure of 7 gives 720*7 = 5040, then /5 =
        // 1008, then /2 = 504.
        int64_t expected = c.cappedMinutes * model->incomeFigure / 5 / c.divisor;
        int64_t before = cash(me);
        std::string reply = me.post(kTicketPath, ticketBody(place, c.type));
        EXPECT_EQ(attribute(reply, "VOXAHOME code"), "0") << c.standing << " " << c.type;
        EXPECT_EQ(number(attribute(reply, "money")), expected) << c.standing << " " << c.type;
        EXPECT_EQ(cash(me), before + expected);
        EXPECT_EQ(places(me, kMe)[1].find("carno=\""), std::string::npos) << "the car went home";

        // The same ticket again finds the car gone.
        reply = me.post(kTicketPath, ticketBody(place, c.type));
        EXPECT_NE(attribute(reply, "code"), "0");
        EXPECT_NE(reply.find(kGone), std::string::npos);
    }
}

TEST(Tickets, RefuseTheLovePlaceAndUnknownTypes) {
    RunningWorld world;
    GameClient me = world.signedIn();
    std::string place = places(me, kMe)[2];
    std::string onLovePlace = ticketBody(place, "0");
    // Replaces the single character after "&parkno=" (eight characters long) with 1, the love
    // place. This works only while the place number is one digit, as place 3 is.
    onLovePlace.replace(onLovePlace.find("&parkno=") + 8, 1, "1");
    EXPECT_EQ(attribute(me.post(kTicketPath, onLovePlace), "code"), "-31023");
    // Type 2 is neither all nor half. Both refusals leave the car standing, as the last check
    // shows.
    EXPECT_EQ(attribute(me.post(kTicketPath, ticketBody(place, "2")), "code"), "-1002");
    EXPECT_NE(places(me, kMe)[2].find("carno=\""), std::string::npos);
}

// A friend's car standing in another friend's lot, as the scan finds one.
struct StrangerCar {
    std::string owner, lot, place, carid;
    // Stays -1 when the scan finds nothing; otherwise it holds the car's moneyget value.
    int64_t standing = -1;
};

// Takes the first car of any friend that is parked (parkuin not 0) in a lot other than the
// player's own. An empty result means there is no such car.
StrangerCar carInAFriendsLot(GameClient& me) {
    for (const std::string& f : friends(me))
        for (const std::string& car : cars(me, f))
            if (attribute(car, "parkuin") != "0" && attribute(car, "parkuin") != kMe)
                return {f, attribute(car, "parkuin"), attribute(car, "parklotno"),
                        attribute(car, "carid"), number(attribute(car, "moneyget"))};
    return {};
}

// cmd=103 names the lot owner as uin and the car owner as opuin.
std::string reportBody(const StrangerCar& c) {
    return "cmd=103&parkno=" + c.place + "&uin=" + c.lot + "&opuin=" + c.owner +
           "&carid=" + c.carid;
}

TEST(Reports, OpenAfter480MinutesOncePerReporter) {
    RunningWorld world;
    GameClient me = world.signedIn();
    StrangerCar car = carInAFriendsLot(me);
    ASSERT_GE(car.standing, 0);
    ASSERT_LT(car.standing, 480) << "nothing is reportable at the start";

    // Puts the car at 479 minutes, one short of the 480 at which reports open, so the report is
    // refused with -31030. One more minute lets the same report through.
    world.advance(479 - car.standing);
    EXPECT_EQ(attribute(me.post(kReportPath, reportBody(car)), "code"), "-31030");
    world.advance(1);
    int64_t before = cash(me);
    std::string reply = me.post(kReportPath, reportBody(car));
    EXPECT_EQ(attribute(reply, "code"), "0");
    EXPECT_GT(number(attribute(reply, "money")), 0);
    EXPECT_EQ(cash(me), before + number(attribute(reply, "money")));
    // A second report by the same player on the same car gets -31034. The car's reportUin list
    // then names the reporter.
    EXPECT_EQ(attribute(me.post(kReportPath, reportBody(car)), "code"), "-31034");

    bool recorded = false;
    for (const std::string& c : cars(me, car.owner))
        if (attribute(c, "carid") == car.carid)
            recorded = attribute(c, "reportUin").find(kMe) != std::string::npos;
    EXPECT_TRUE(recorded);
}

TEST(Reports, NeedAFriendsCarWhereTheReportSaysItStands) {
    RunningWorld world;
    GameClient me = world.signedIn();
    StrangerCar car = carInAFriendsLot(me);
    world.advance(600);
    StrangerCar notAFriend = car, wrongPlace = car, mine = car;
    notAFriend.owner = "100002";
    // Moves the report to a place the car is not on: 3 if it stands on 2, and 2 otherwise.
    wrongPlace.place = wrongPlace.place == "2" ? "3" : "2";
    mine.owner = kMe;
    // A car owner who is not a friend and the player's own account both get -31035. A body missing
    // its fields gets -31030, the same code as a report made too early.
    EXPECT_EQ(attribute(me.post(kReportPath, reportBody(notAFriend)), "code"), "-31035");
    EXPECT_EQ(attribute(me.post(kReportPath, reportBody(mine)), "code"), "-31035");
    EXPECT_EQ(attribute(me.post(kReportPath, reportBody(wrongPlace)), "code"), "-31036");
    EXPECT_EQ(attribute(me.post(kReportPath, "cmd=103&parkno=x"), "code"), "-31030");
}

// cmd=101 with carnum fixed at 2. opuin is the lot owner.
std::string parkBody(const std::string& place, const std::string& carid, const std::string& lot) {
    return "parkno=" + place + "&carnum=2&cmd=101&pid=0&carid=" + carid + "&opuin=" + lot;
}

// A friend's lot other than except with a free ordinary place: (lot, place).
std::pair<std::string, std::string> freePlace(GameClient& me, const std::string& except = "") {
    for (const std::string& f : friends(me)) {
        if (f == except)
            continue;
        auto ps = places(me, f);
        // Starts at 1 to skip the love place. The function returns an empty pair when every
        // ordinary place of every friend is taken.
        for (size_t k = 1; k < ps.size(); ++k)
            if (ps[k].find("carno=\"") == std::string::npos)
                return {f, attribute(ps[k], "place")};
    }
    return {};
}

// A car with parkuin 0 stands at home and can be parked.
std::vector<std::string> idleCars(GameClient& me) {
    std::vector<std::string> ids;
    for (const std::string& c : cars(me))
        if (attribute(c, "parkuin") == "0")
            ids.push_back(attribute(c, "carid"));
    return ids;
}

TEST(Parking, PutsTheCarIntoAFriendsFreeOrdinaryPlaceOnly) {
    RunningWorld world;
    GameClient me = world.signedIn();
    auto [lot, place] = freePlace(me);
    ASSERT_FALSE(lot.empty());
    std::string idle = idleCars(me).at(0);
    std::string taken = places(me, kMe)[1];
    const struct {
        const char* name;
        std::string body, code;
    } refusals[] = {
        {"own lot", parkBody("2", idle, kMe), "-31003"},
        {"not a friend", parkBody("2", idle, "100002"), "-31003"},
        {"love place", parkBody("1", idle, lot), "-31002"},
        {"no such place", parkBody("5", idle, lot), "-31002"},
        {"somebody else's car", parkBody(place, attribute(taken, "carid"), lot), "-31001"},
        {"car id not a number", parkBody(place, "abc", lot), "-1002"},
        {"other command", "parkno=2&carnum=2&cmd=102&pid=0&carid=" + idle + "&opuin=" + lot,
         "-1002"},
    };
    // None of the refusals change the world, so one idle car and one free place serve every case
    // and the final park still goes through. A place must be an existing ordinary place in a
    // friend's lot, the car must be the player's own, its id must be a number, and only cmd=101
    // parks.
    for (const auto& r : refusals)
        EXPECT_EQ(attribute(me.post(kParkPath, r.body), "VOXAHOME code"), r.code) << r.name;

    std::string reply = me.post(kParkPath, parkBody(place, idle, lot));
    EXPECT_EQ(attribute(reply, "VOXAHOME code"), "0");
    EXPECT_EQ(attribute(reply, "money"), "0") << "an idle car has earned nothing yet";
    EXPECT_GT(number(attribute(reply, "expadd")), 0);
    // Place numbers count from 1 and the list from 0, hence the minus one.
    EXPECT_EQ(attribute(places(me, lot)[number(place) - 1], "carid"), idle);
    // The place is now taken, so parking the same car there again is refused as a place error,
    // -31002.
    EXPECT_EQ(attribute(me.post(kParkPath, parkBody(place, idle, lot)), "code"), "-31002");
}

TEST(Parking, MovingAParkedCarCollectsItsCappedEarnings) {
    RunningWorld world;
    // A lot whose owner is a player too: nobody comes to send the car home.
    GameClient newcomer = world.signedIn("100002");
    // Registering gives 100002 a lot of its own, so place 2 there is free for the player's car.
    ASSERT_EQ(attribute(newcomer.post(kRegisterPath, kRegisterBody), "code"), "0");
    GameClient me = world.signedIn();
    std::string car = idleCars(me).at(0);
    ASSERT_EQ(attribute(me.post(kParkPath, parkBody("2", car, "100002")), "code"), "0");
    world.advance(1000);
    auto [lot, place] = freePlace(me, "100002");
    int64_t before = cash(me);
    std::string reply = me.post(kParkPath, parkBody(place, car, lot));
    ASSERT_EQ(attribute(reply, "code"), "0");
    std::string carno;
    for (const std::string& c : cars(me))
        if (attribute(c, "carid") == car)
            carno = attribute(c, "carno");
    // 1000 minutes are past the 720-minute cap, so the earnings are 720 times the model's
    // incomeFigure divided by 5. The same amount is added to the player's cash.
    int64_t expected = 720 * findCarModel(number(carno))->incomeFigure / 5;
    EXPECT_EQ(number(attribute(reply, "money")), expected);
    EXPECT_EQ(cash(me), before + expected);
}

// The second command of each kind is asked for a code; the same body sent
// again goes through only with the code of the latest picture.
void expectChallenge(GameClient& me, const std::string& path, const std::string& body,
                     const std::string& challenge) {
    // Sending without a code is refused twice in a row, and a wrong code after a fresh picture is
    // refused too. ABCE differs from abcd in its last letter, so it stays wrong even if case were
    // ignored. After another fresh picture, the body with abcd is applied.
    EXPECT_EQ(attribute(me.post(path, body), "VOXAHOME code"), challenge) << path;
    EXPECT_EQ(attribute(me.post(path, body), "VOXAHOME code"), challenge)
        << path << " without code";
    me.get(kCodePicturePath);
    EXPECT_EQ(attribute(me.post(path, body + "&code=ABCE"), "VOXAHOME code"), challenge)
        << path << " wrong code";
    me.get(kCodePicturePath);
    std::string reply = me.post(path, body + "&code=abcd");
    EXPECT_EQ(attribute(reply, "VOXAHOME code"), "0") << path;
    EXPECT_EQ(attribute(reply, "code"), "0") << path;
}

TEST(Challenge, EveryNthParkAndTicketWantsTheCodeOfAFreshPicture) {
    // With 2 as the second argument, the first park and the first ticket go through and the second
    // of each is challenged. The count is therefore kept per kind of command.
    RunningWorld world(6, 2);
    GameClient me = world.signedIn();
    auto idle = idleCars(me);
    ASSERT_GE(idle.size(), 2u);
    auto [lot, place] = freePlace(me);
    EXPECT_EQ(attribute(me.post(kParkPath, parkBody(place, idle[0], lot)), "code"), "0");
    // Looked up again because the first park took the place found before.
    auto [lot2, place2] = freePlace(me);
    expectChallenge(me, kParkPath, parkBody(place2, idle[1], lot2), kParkChallenge);

    auto ps = places(me, kMe);
    EXPECT_EQ(attribute(me.post(kTicketPath, ticketBody(ps[1], "0")), "code"), "0");
    expectChallenge(me, kTicketPath, ticketBody(ps[2], "1"), kTicketChallenge);
}

// The world counts each player's commands that it applied, and only those:
// here one demo player tickets a car in its lot and the other parks in the
// place that frees.
TEST(Stats, CountTheCommandsAppliedForThePlayerWhoSentThem) {
    WorldSetup setup = testWorldSetup();
    setup.players = 2;
    RunningWorld world(setup, testServerOptions());
    GameClient first = world.signedIn(kMe), second = world.signedIn("100002");
    std::string taken = places(first, kMe).at(1);
    EXPECT_EQ(attribute(first.post(kTicketPath, ticketBody(taken, "0")), "code"), "0");
    // A ticket on a place that is already empty gets -31022, and parking on a place already taken
    // gets -31002. Neither refusal counts, so each player's applied stays at 1.
    EXPECT_EQ(attribute(first.post(kTicketPath, ticketBody(taken, "0")), "code"), "-31022");
    std::string car = idleCars(second).at(0);
    EXPECT_EQ(attribute(second.post(kParkPath, parkBody("2", car, kMe)), "code"), "0");
    EXPECT_EQ(attribute(second.post(kParkPath, parkBody("2", car, kMe)), "code"), "-31002");

    // A plain client on the world's port reads the stats page, with the account passed as the
    // player parameter.
    GameClient control(world.port);
    EXPECT_EQ(control.get(std::string(kStatsPath) + "?player=" + kMe),
              "sign-ins 1\nsessions-ended 0\npark 0\nticket 1\nreport 0\nbuy 0\n"
              "exchange 0\nmessage 0\nregister 0\napplied 1\n");
    EXPECT_EQ(world.stat("100002", "park"), 1);
    EXPECT_EQ(world.stat("100002", "ticket"), 0);
    EXPECT_EQ(world.stat("100002", "applied"), 1);
    EXPECT_EQ(world.stat("100003", "applied"), 0);

    const struct {
        const char* query;
        int status;
    } refused[] = {{"?player=999999", 404}, {"?player=x", 400}, {"", 400}};
    for (const auto& r : refused) {
        control.get(std::string(kStatsPath) + r.query);
        EXPECT_EQ(control.status(), r.status) << r.query;
    }
}

TEST(Registration, OpensALotUntilTheDaysPlacesAreGone) {
    RunningWorld world;
    GameClient first = world.signedIn("100002");
    GameClient second = world.signedIn("100003");
    // Before registering, the account's lot page answers with kNoLotCode.
    EXPECT_EQ(attribute(first.get(lotPagePath("100002")), "code"), kNoLotCode);
    EXPECT_EQ(attribute(first.post(kRegisterPath, kRegisterBody), "code"), "0");
    std::string lot = first.get(lotPagePath("100002"));
    EXPECT_EQ(attribute(lot, "code"), "0");
    // A new lot has four places and the new player one car. Registering a second time gets -3021.
    EXPECT_EQ(records(lot, "<p type", "</p>").size(), 4u);
    EXPECT_EQ(cars(first).size(), 1u);
    EXPECT_EQ(attribute(first.post(kRegisterPath, kRegisterBody), "code"), "-3021");

    // The first registration used up the day's places, so another account gets -3020 until a whole
    // day has passed.
    EXPECT_EQ(attribute(second.post(kRegisterPath, kRegisterBody), "code"), "-3020");
    world.advance(kMinutesPerDay);
    EXPECT_EQ(attribute(second.post(kRegisterPath, kRegisterBody), "code"), "0");
}

TEST(News, MessagesAndTicketsShowInTheFeeds) {
    RunningWorld world;
    GameClient me = world.signedIn();
    std::string to = friends(me).at(0);
    // "你好&再见" in GBK, the "&" escaped as the client does.
    std::string words = "\xC4\xE3\xBA\xC3%26\xD4\xD9\xBC\xFB";
    auto send = [&](const std::string& touin, const std::string& w) {
        return attribute(
            me.post(kSendMessagePath, "type=0&words=" + w + "&id=1&note=0&touin=" + touin), "code");
    };
    // A message to a non-friend gets -31035, empty words get -33001 and a non-numeric touin gets
    // -1002.
    EXPECT_EQ(send(to, words), "0");
    EXPECT_EQ(send("100002", words), "-31035");
    EXPECT_EQ(send(to, ""), "-33001");
    EXPECT_EQ(send("x", words), "-1002");

    // withWorld runs the lambda against the World and returns its result, so the friend's feed is
    // built directly rather than fetched by a signed-in client.
    uint32_t friendIndex =
        world.server->withWorld([&](World& w) { return w.findPlayer(std::stoull(to)); });
    std::string feed =
        world.server->withWorld([&](World& w) { return newsPage(w, friendIndex, 2); });
    // Each character is written as a hex reference to its code point, and the escaped & comes out
    // as &#x0026;.
    EXPECT_NE(feed.find("&#x4F60;&#x597D;&#x0026;&#x518D;&#x89C1;"), std::string::npos) << feed;
    // The assistant's own decoding gives back the GBK words, "&" included.
    EXPECT_NE(decodeHexEntities(utf8ToLocal(feed)).find("\xC4\xE3\xBA\xC3&\xD4\xD9\xBC\xFB"),
              std::string::npos);

    std::string ticketed = places(me, kMe)[1];
    me.post(kTicketPath, ticketBody(ticketed, "0"));
    uint32_t owner = world.server->withWorld(
        [&](World& w) { return w.findPlayer(std::stoull(attribute(ticketed, "uin"))); });
    std::string ownerFeed =
        world.server->withWorld([&](World& w) { return newsPage(w, owner, 1); });
    // The ticket's words reach the owner of the ticketed car.
    EXPECT_NE(ownerFeed.find("&#x4F60;&#x597D;"), std::string::npos) << "the ticket's words";
    std::string lotNews = me.get(newsFeedPath(NewsFeed::lot));
    auto items = records(lotNews, "<li>", "</li>");
    ASSERT_FALSE(items.empty());
    EXPECT_NE(items[0].find("<p>"), std::string::npos);
    EXPECT_NE(items[0].find("<span class=\"time\">12-01 08:00</span>"), std::string::npos)
        << items[0];
    // A third feed the game does not have.
    EXPECT_EQ(attribute(me.get(newsFeedPath(NewsFeed{3})), "code"), "-1002");
}

// A feed as the assistant reads it: GBK with the references decoded.
std::string readable(const std::string& page) {
    return decodeHexEntities(utf8ToLocal(page));
}

// Every account that a news entry links to.
std::set<std::string> linkedAccounts(const std::string& feed) {
    std::set<std::string> uins;
    for (const std::string& link : records(feed, "<a href", "</a>"))
        uins.insert(attribute(link, "title"));
    return uins;
}

TEST(News, BothFeedsTellOfTheDaysBeforeTheStart) {
    RunningWorld world;
    GameClient me = world.signedIn();
    for (NewsFeed kind : {NewsFeed::cars, NewsFeed::lot}) {
        std::string feed = me.get(newsFeedPath(kind));
        auto items = records(feed, "<li>", "</li>");
        ASSERT_GE(items.size(), 2u) << newsFeedPath(kind);
        // Times are fixed width, eleven characters, so string order is time order. "99" sorts
        // after any such time, so the first item always passes the newest-first check.
        std::string later = "99";
        for (const std::string& item : items) {
            EXPECT_NE(item.find("<p>"), std::string::npos) << item;
            EXPECT_NE(item.find("</p>"), std::string::npos) << item;
            size_t link = item.find("<a href=\"javascript:;\" title=\"");
            ASSERT_NE(link, std::string::npos) << item;
            // In each item the account link comes before the {ifni} marker, and the marker comes
            // before the closing {/if}</a>.
            EXPECT_LT(link, item.find("{ifni}")) << item;
            EXPECT_LT(item.find("{ifni}"), item.find("{/if}</a>")) << item;
            std::string time = textBetween(item, "<span class=\"time\">", "</span>");
            EXPECT_EQ(time.size(), 11u) << item;
            EXPECT_LE(time, later) << "newest first";
            later = time;
        }
    }
    // The car feed names the friends of the report history and the lots where
    // the player's cars stand; the lot feed the owners of the cars in it.
    std::set<std::string> carFeed = linkedAccounts(me.get(newsFeedPath(NewsFeed::cars)));
    for (const std::string& r : records(me.get(kReportHistoryPath), "<opuin value", "</opuin>"))
        EXPECT_TRUE(carFeed.count(attribute(r, "value"))) << r;
    for (const std::string& c : cars(me))
        if (attribute(c, "parkuin") != "0") {
            EXPECT_TRUE(carFeed.count(attribute(c, "parkuin"))) << c;
        }
    std::set<std::string> lotFeed = linkedAccounts(me.get(newsFeedPath(NewsFeed::lot)));
    for (const std::string& p : places(me, kMe))
        if (p.find("carno=\"") != std::string::npos) {
            EXPECT_TRUE(lotFeed.count(attribute(p, "uin"))) << p;
        }
}

// Within a day of the start the owners of the lots where the player's two
// cars stand come by: each car gets a ticket or is driven home, stands at home
// afterwards, and the car news says who did it. Over a few seeds both happen.
TEST(LivingWorld, LotOwnersTicketOrSendHomeThePlayersCarsWithinADay) {
    // The phrases are converted to the feed's local encoding so they can be found in readable()
    // text.
    const std::string ticketed = utf8ToLocal("被贴条"), drivenHome = utf8ToLocal("开回了家");
    std::set<std::string> outcomes;
    for (uint64_t seed : {1, 2, 3, 7}) {
        RunningWorld world(20, 0, seed);
        GameClient me = world.signedIn();
        std::map<std::string, std::string> lotOfCar;
        for (const std::string& c : cars(me))
            if (attribute(c, "parkuin") != "0")
                lotOfCar[attribute(c, "carid")] = attribute(c, "parkuin");
        // Each seed must start with exactly two of the player's cars parked in other lots.
        // lotOfCar maps each of those car ids to its lot.
        ASSERT_EQ(lotOfCar.size(), 2u) << seed;
        world.advance(kMinutesPerDay);

        for (const std::string& c : cars(me)) {
            auto it = lotOfCar.find(attribute(c, "carid"));
            if (it == lotOfCar.end())
                continue;
            // After a day each of those cars stands at home, with lastpark naming the lot it left.
            EXPECT_EQ(attribute(c, "parkuin"), "0") << seed << " " << c;
            EXPECT_EQ(attribute(c, "lastpark"), it->second) << seed << " " << c;
        }
        auto items = records(me.get(newsFeedPath(NewsFeed::cars)), "<li>", "</li>");
        for (const auto& [car, lot] : lotOfCar) {
            std::string told;
            for (const std::string& item : items) {
                std::string text = readable(item);
                // An item counts when it links to that lot's owner and tells of a ticket or a
                // drive home. When several items match, the last one is kept.
                if (item.find("title=\"" + lot + "\"") != std::string::npos &&
                    (text.find(ticketed) != std::string::npos ||
                     text.find(drivenHome) != std::string::npos))
                    told = text;
            }
            ASSERT_FALSE(told.empty()) << seed << " " << car;
            outcomes.insert(told.find(ticketed) != std::string::npos ? "ticket" : "home");
        }
    }
    // Across the four seeds, both a ticket and a drive home must have happened.
    EXPECT_EQ(outcomes.size(), 2u);
}

// Lots gather rubbish and are swept again: over four days some friend's lot
// goes from clean to dirty and back, as the friend list shows it.
TEST(LivingWorld, LotsTurnDirtyAndCleanOverTheDays) {
    RunningWorld world(20, 0, 1);
    GameClient me = world.signedIn();
    std::map<std::string, std::string> seen; // account: its isDirty values in turn
    // Seventeen readings six hours apart span 96 hours. Repeated values are collapsed, so readings
    // 0, 0, 1, 1, 0 are stored as "010": a lot that got dirty and was swept again.
    for (int step = 0; step <= 16; ++step) {
        for (const std::string& u : records(me.get(kFriendListPath), "<user", "</user>")) {
            std::string& values = seen[attribute(u, "uin")];
            std::string now = attribute(u, "isDirty");
            if (values.empty() || values.back() != now[0])
                values += now;
        }
        world.advance(6 * 60);
    }
    EXPECT_EQ(seen[kMe], "0") << "the player's own lot stays as it is";
    int cleanedAgain = 0;
    for (const auto& [uin, values] : seen)
        cleanedAgain += values.find("010") != std::string::npos;
    EXPECT_GT(cleanedAgain, 0);
}

TEST(History, CountsEachReporterOfTheLastSevenDaysOnce) {
    RunningWorld world;
    GameClient me = world.signedIn();
    auto entries = records(me.get(kReportHistoryPath), "<opuin value", "</opuin>");
    ASSERT_FALSE(entries.empty());
    int total = 0;
    std::set<std::string> seen;
    for (const std::string& e : entries) {
        // insert fails on a repeated account, so each reporter must appear only once, with a times
        // count.
        EXPECT_TRUE(seen.insert(attribute(e, "value")).second);
        total += static_cast<int>(number(attribute(e, "times")));
    }
    // The reports seeded before the start total three.
    EXPECT_EQ(total, 3);
    // A week on, the reports seeded before the start have dropped out; what
    // is left are the friends' reports made since.
    world.advance(7 * kMinutesPerDay);
    int laterTotal = 0;
    for (const std::string& e : records(me.get(kReportHistoryPath), "<opuin value", "</opuin>"))
        laterTotal += static_cast<int>(number(attribute(e, "times")));
    size_t madeSinceStart = world.server->withWorld([](World& w) {
        const auto& reports = w.player(w.demoPlayer()).reportsReceived;
        return static_cast<size_t>(
            std::count_if(reports.begin(), reports.end(), [&](const Report& r) {
                // Counted the way the page should count them: reports at most seven days old, with
                // the boundary minute included.
                return r.minute >= w.now() - 7 * kMinutesPerDay;
            }));
    });
    EXPECT_EQ(static_cast<size_t>(laterTotal), madeSinceStart);
}

TEST(LivingWorld, SameSeedSameWorldAndFriendsMoveAsTimePasses) {
    // a and b share seed 11; c uses seed 12.
    RunningWorld a(30, 0, 11), b(30, 0, 11), c(30, 0, 12);
    GameClient ma = a.signedIn(), mb = b.signedIn(), mc = c.signedIn();
    std::string listA = ma.get(kFriendListPath);
    EXPECT_EQ(listA, mb.get(kFriendListPath));
    EXPECT_NE(listA, mc.get(kFriendListPath));
    // 31 entries, one of them the player's own.
    EXPECT_EQ(records(listA, "<user", "</user>").size(), 31u);

    auto before = places(ma, kMe);
    a.advance(3000);
    auto after = places(ma, kMe);
    int changed = 0;
    // Starts at 1 to skip the love place. After 3000 minutes, at least one ordinary place must
    // hold a different car id than before.
    for (size_t k = 1; k < before.size(); ++k)
        changed += attribute(before[k], "carid") != attribute(after[k], "carid");
    EXPECT_GT(changed, 0);
    EXPECT_FALSE(records(ma.get(newsFeedPath(NewsFeed::lot)), "<li>", "</li>").empty());
}

} // namespace
