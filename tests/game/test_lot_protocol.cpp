/*
 * Checks the lot, ranking, registration and market protocol helpers against literal game pages.
 * Each test feeds a GameReply or raw page text to a parser or formatter and compares the strings
 * it returns. Before each test, the LotTexts fixture builds the program-wide state with a
 * two-model catalogue and login account 100001, and it releases that state afterwards. Row
 * builders that look up models, and titles that compare accounts, read this state. The LotRequests
 * and MarketRequests tests need no state; they only check built bodies, paths and outcome texts.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/commands_protocol.h"
#include "game/lot_protocol.h"
#include "game/market_protocol.h"
#include "game/records.h"
#include "game/reply.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

using Cells = std::vector<std::string>;

// Converts each UTF-8 literal to the local encoding, so expected rows compare byte for byte with
// what the row builders return.
Cells gbk(std::initializer_list<const char*> utf8) {
    Cells cells;
    for (const char* text : utf8)
        cells.push_back(utf8ToLocal(text));
    return cells;
}

// Builds a friend record with only the account and nickname set, which is all the lot-owner lookup
// reads.
FriendRecord friendNamed(const std::string& uin, const std::string& nick) {
    FriendRecord f;
    f.uin = uin;
    f.nick = nick;
    return f;
}

// The program-wide state with a catalogue of two models: 3 earns 10 a
// minute, 5 earns 2.4.
class LotTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // The state must exist before the catalogue is stored into it, and TearDown's
        // releaseGlobals undoes both.
        createProgramState();
        storeCarCatalogue(state(), catalogueEntriesOf(utf8ToLocal(
                                       "var cars_list={\r\n"
                                       "\"3\":[3,'飞燕',6000,1,50,[1,2],300,5,1,'a'],\r\n"
                                       "\"5\":[5,'骏马',9000,2,12,[7],360,5,4,'b']};\n")));
        // Lots of this account count as the player's own in lotTitle.
        state().loginAccount = "100001";
    }
    void TearDown() override { releaseGlobals(); }
    ProgramState& state() { return programState(); }
};

// Places 1, 2 and 4 free, a car of model 3 that has stood 800 minutes in
// place 3. The page's own figures come before the places, as the game sends.
const std::string kLotPage = "<parker code=\"0\" uin=\"200\" money=\"123456\" score=\"2500\" "
                             "lv=\"6\" isDirty=\"0\" regtime=\"2026-09-02\"><lot color=\"5\">"
                             "<p type=\"0\" place=\"1\" color=\"5\"></p>"
                             "<p type=\"0\" place=\"2\" color=\"5\"></p>"
                             "<p type=\"1\" place=\"3\" color=\"5\" uin=\"300\" "
                             "nick=\"&#x5c0f;&#x660e;\" carno=\"3\" carid=\"77\" carcolor=\"1\" "
                             "getmoney=\"800\"></p>"
                             "<p type=\"0\" place=\"4\" color=\"5\"></p></lot></parker>";

TEST_F(LotTexts, LotRowsAndFreePlaces) {
    const GameReply page(kLotPage);
    std::vector<LotPlace> places = lotPlacesOf(page.text());
    ASSERT_EQ(places.size(), 4u);
    // Place 1 is free but is never offered, so only places 2 and 4 come back.
    EXPECT_EQ(freePlacesOf(places), (Cells{"2", "4"})) << "never the love place";

    // A free place yields the full nine-column row of zeros and dashes, with no owner or model.
    const Cells empty = gbk({"0", "-", "0", "-", "0", "0/分钟", "-", "0", "0"});
    EXPECT_EQ(lotRowOf(places[0], state()), empty);
    // The 800 minutes show as 13小时20分钟. At 10 a minute the earnings column stops at 7200, which is
    // 720 minutes' worth, while the last column keeps the raw 800.
    EXPECT_EQ(lotRowOf(places[2], state()), gbk({"300", "小明", "77", "飞燕", "6000", "10金/分钟",
                                                 "13小时20分钟", "7200", "800"}))
        << "800 minutes earn only the 720 minutes' 7200";
}

TEST_F(LotTexts, OwnerStripFromThePagesFirstValues) {
    LotFigures figures = lotFiguresOf(GameReply(kLotPage));
    // The cash 123456 is split at the ten-thousands into 12, 万 and the four digits 3456.
    EXPECT_EQ(figures.cash, utf8ToLocal("12万3456"));
    EXPECT_EQ(figures.score, "2500");
    EXPECT_EQ(figures.level, "6");
    // isDirty 0 reads as clean, and the registration date follows the opening-time label.
    EXPECT_EQ(figures.state, utf8ToLocal("干净"));
    EXPECT_EQ(figures.since, utf8ToLocal("开通时间：2026-09-02"));

    // "money" is found inside "getmoney" when a place comes first, and an
    // empty reply reads as a dirty lot without figures.
    LotFigures early = lotFiguresOf(
        GameReply("<p type=\"1\" getmoney=\"42\"></p><parker money=\"9\" isDirty=\"1\">"));
    // The first money= in the text is the one inside getmoney, so 42 wins over the parker tag's 9.
    EXPECT_EQ(early.cash, "42");
    // isDirty 1 reads as dirty.
    EXPECT_EQ(early.state, utf8ToLocal("有垃圾"));
    LotFigures none = lotFiguresOf(GameReply(""));
    EXPECT_EQ(none.cash, "");
    // A missing isDirty also reads as dirty, and the date part is simply empty.
    EXPECT_EQ(none.state, utf8ToLocal("有垃圾"));
    EXPECT_EQ(none.since, utf8ToLocal("开通时间："));
}

TEST_F(LotTexts, TitleForOwnAndFriendLots) {
    // The lot account equals the login account (the third argument), so the own-lot title is used
    // and the nickname is ignored.
    EXPECT_EQ(lotTitle("100001", utf8ToLocal("小明"), "100001"), utf8ToLocal("我的停车场："));
    EXPECT_EQ(lotTitle("300", utf8ToLocal("小明"), "100001"), utf8ToLocal("小明的停车场："));
}

TEST_F(LotTexts, MyCarsParkedIdleAndUnknown) {
    const std::string page =
        "<parker code=\"0\">"
        "<car carno=\"5\" carid=\"11\" color=\"7\" parkuin=\"300\" parklotno=\"2\" "
        "lastpark=\"300\" moneyget=\"7\" reportUin=\"\"></car>"
        "<car carno=\"3\" carid=\"12\" color=\"1\" parkuin=\"0\" parklotno=\"0\" "
        "lastpark=\"300\" moneyget=\"45\" reportUin=\"\"></car>"
        "<car carno=\"601\" carid=\"13\" color=\"1\" parkuin=\"400\" parklotno=\"3\" "
        "lastpark=\"400\" moneyget=\"60\" reportUin=\"\"></car></parker>";
    std::vector<ParkedCar> cars = ownCarsOf(page);
    ASSERT_EQ(cars.size(), 3u);
    storeFriendTable(state(), {friendNamed("100001", "me"), friendNamed("300", utf8ToLocal("小明")),
                               friendNamed("300", "second")});
    // With a count of 3, car 0's lot owner 300 takes the first record with that account. Car 1 is
    // home and car 2's owner 400 is no friend, so both get empty names.
    std::vector<std::string> nicks = lotOwnerNicksOf(cars, state(), 3);
    EXPECT_EQ(nicks, (Cells{utf8ToLocal("小明"), "", ""})) << "the first friend of that lot";
    // With a count of 1 only the first row, account 100001, is searched, so no car finds its lot
    // owner.
    EXPECT_EQ(lotOwnerNicksOf(cars, state(), 1), (Cells{"", "", ""}))
        << "only the friend list's rows count";

    // Model 5 earns 2.4 a minute: 7 minutes give 16.8, shown as 16. The time is zero-padded to
    // 00小时07分钟.
    EXPECT_EQ(myCarRowOf(cars[0], nicks[0], state()),
              gbk({"300", "小明", "11", "骏马", "9000", "2.4/分钟", "00小时07分钟", "16", "7"}));
    // parkuin 0 marks a car at home: the earnings column is 0 even though moneyget is 45.
    EXPECT_EQ(myCarRowOf(cars[1], nicks[1], state()),
              gbk({"0", "", "12", "飞燕", "6000", "10/分钟", "00小时45分钟", "0", "45"}))
        << "a car at home earns nothing";
    // For model 601 the name, price and rate are empty. Its 60 minutes still read as 01小时00分钟.
    EXPECT_EQ(myCarRowOf(cars[2], nicks[2], state()),
              gbk({"400", "", "13", "", "", "/分钟", "01小时00分钟", "0", "60"}))
        << "a car number outside the table names no model and earns nothing";
}

TEST_F(LotTexts, Ranking) {
    // Index 0 ranks first; with no total above it the gap is a dash. The car total 42500 is
    // grouped as 4万2500.
    RankingTexts first = rankingTextsOf(0, "42500", "72500", std::nullopt);
    EXPECT_EQ(first.carTotal, utf8ToLocal("4万2500"));
    EXPECT_EQ(first.place, utf8ToLocal("第1名"));
    EXPECT_EQ(first.gap, "-");

    // Index 2 is third. The gap is 302500 − 72500 = 230000, written 23万0000 with the lower four
    // digits zero-padded.
    RankingTexts third = rankingTextsOf(2, "900", "72500", std::string("302500"));
    EXPECT_EQ(third.place, utf8ToLocal("第3名"));
    EXPECT_EQ(third.gap, utf8ToLocal("23万0000"));
}

TEST(LotRequests, AccountStaysInItsQueryField) {
    EXPECT_EQ(lotPagePath("100001"), "/cgi-bin/parker_user_front?uin=100001");
    // The &, = and # in the account become %26, %3D and %23, so the whole text stays the value of
    // uin.
    EXPECT_EQ(lotPagePath("1&field=0#x"), "/cgi-bin/parker_user_front?uin=1%26field%3D0%23x");
}

TEST(LotRequests, RegistrationOutcomes) {
    // Code -3020 gives the fixed sold-out text; the reply's own message is not used.
    EXPECT_EQ(registrationOutcomeText(GameReply("<parker code=\"-3020\" message=\"x\"/>")),
              utf8ToLocal("今天太火爆了2C;注册名额已经被抢光啦2C;请您明天再来吧！"));
    // Success, any other code and an empty reply all ask the player to log in again to check.
    for (const char* reply : {"<parker code=\"0\"/>", "<parker code=\"-3021\"/>", ""})
        EXPECT_EQ(registrationOutcomeText(GameReply(reply)),
                  utf8ToLocal("请重新登录，查看是否开通成功。"))
            << reply;
}

TEST(MarketRequests, BodiesPathsAndOutcomes) {
    // Command 105 buys and 107 exchanges. The car id is percent-escaped like any other value.
    EXPECT_EQ(buyCarBody("2", "1"), "cmd=105&carno=2&carcolor=1");
    EXPECT_EQ(exchangeCarBody("3", "1", "2000004"), "cmd=107&carno=3&carcolor=1&carid=2000004");
    EXPECT_EQ(exchangeCarBody("3", "1", "4&cmd=105"),
              "cmd=107&carno=3&carcolor=1&carid=4%26cmd%3D105");
    // Logo and picture paths are built from the model number and, for pictures, the colour.
    EXPECT_EQ(carLogoPath("12"), "/voxahome_v2/parker/logo/12_002.png");
    EXPECT_EQ(carPicturePath("12", "5"), "/voxahome_v2/parker/cars/12_5_002.png");

    const std::string name = utf8ToLocal("飞燕");
    // Code 0 gives the success text, and the flag chooses the buy or exchange wording around the
    // bracketed model name.
    EXPECT_EQ(orderOutcomeText(GameReply("<parker code=\"0\" carid=\"9\"/>"), false, name),
              utf8ToLocal("购买一架[飞燕]成功！"));
    EXPECT_EQ(orderOutcomeText(GameReply("<parker code=\"0\"/>"), true, name),
              utf8ToLocal("更换一架[飞燕]成功！"));
    // A refusal shows the reply's message with its hex entities decoded.
    EXPECT_EQ(orderOutcomeText(GameReply("<parker code=\"-32001\" "
                                         "message=\"&#x73B0;&#x91D1;&#x4E0D;&#x8DB3;\"/>"),
                               false, name),
              utf8ToLocal("现金不足"));
    // An empty reply, or one with no game code, falls back to the system-busy text.
    for (const char* reply : {"", "<html><h1>Internal Server Error</h1></html>"})
        EXPECT_EQ(orderOutcomeText(GameReply(reply), false, name), systemBusyText()) << reply;
}

} // namespace
