/*
 * Drives the lot, car and ranking views through the fixture and compares them with the simulated
 * world, which is read directly under world.server->withWorld. placesOf and carsOf turn the
 * world's places and cars into WorldCar values, and describe works out each car's minutes and
 * income as the world does. The tests cover the player's own lot and cars, the ranking read from a
 * hand-built friend list, a friend's lot and its menu, the registration offer for accounts without
 * a lot, and a catalogue server that does not answer.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QMenu>

#include "game/friends_protocol.h"
#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/market.h"
#include "game/records.h"
#include "game/requests.h"
#include "game/services.h"
#include "image/state.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "world/catalogue.h"

namespace {

// What the world holds of one car, as the lists show it.
struct WorldCar {
    std::string owner; // the lot's owner for a car in a lot
    std::string id;
    std::string model; // GBK
    // Minutes the car has been standing, as decimal text.
    std::string minutes;
    std::string income; // by the world's own rule
};

class Lot : public GameTest {
protected:
    // The cars in a player's places 1 to 4 (an empty id for a free place).
    std::vector<WorldCar> placesOf(const std::string& uin) {
        // withWorld runs the lambda on the server's world and returns its result, so the cars are
        // read as the server holds them.
        return world.server->withWorld([&](world::World& w) {
            std::vector<WorldCar> cars;
            // A place holding kNobody gives an empty WorldCar, so an empty id marks a free place.
            for (uint32_t c : w.player(w.findPlayer(std::stoull(uin))).places)
                cars.push_back(c == world::kNobody ? WorldCar{}
                                                   : describe(w, w.car(c), w.car(c).owner));
            return cars;
        });
    }

    // The player's own cars, in the order of the car page.
    std::vector<WorldCar> carsOf(const std::string& uin) {
        return world.server->withWorld([&](world::World& w) {
            std::vector<WorldCar> cars;
            for (uint32_t c : w.player(w.findPlayer(std::stoull(uin))).cars)
                cars.push_back(describe(w, w.car(c), w.car(c).lot));
            return cars;
        });
    }

    static WorldCar describe(const world::World& w, const world::Car& car, uint32_t player) {
        const world::CarModelInfo& model = *world::findCarModel(car.model);
        const int64_t minutes = w.minutesStanding(car);
        // A player of kNobody is shown as "0"; the income is carEarnings for the model at the
        // car's current minutes.
        return {player == world::kNobody ? "0" : std::to_string(w.player(player).uin),
                std::to_string(car.id), utf8ToLocal(model.name), std::to_string(minutes),
                std::to_string(carEarnings(model, minutes))};
    }

    // Converts a label's local text to UTF-8 so it compares with the literals.
    std::string label(const TransparentLabel& l) { return localToUtf8(l.text()); }
};

TEST_F(Lot, OwnLotAndCarsMatchTheWorld) {
    world.advance(800); // every car earns its capped income by now
    // showLot returns the numbers of the free places it found.
    const std::vector<std::string> free = showLot(main(), kDemoPlayer);

    EXPECT_EQ(label(main().透明标签_我的停车场), "我的停车场：");
    EXPECT_EQ(label(main().透明标签_Voxa号码), kDemoPlayer);
    EXPECT_EQ(label(main().透明标签_现金), "3万0000");
    EXPECT_EQ(label(main().透明标签_等级), "6");
    EXPECT_EQ(localToUtf8(main().标签_车市现金.text()), "现金：3万0000");

    const ListView& lot = main().超级列表框_我的车场;
    std::vector<WorldCar> places = placesOf(kDemoPlayer);
    ASSERT_EQ(lot.rowCount(), 4);
    std::vector<std::string> expectedFree;
    // An empty place shows owner "0". Only places 2 to 4 count as free, named by number, so an
    // empty third row adds "3" and an empty first row adds nothing.
    for (int r = 0; r < 4; ++r) {
        const WorldCar& car = places[static_cast<size_t>(r)];
        if (car.id.empty()) {
            EXPECT_EQ(lot.cellText(r, kLotCarOwner), "0");
            if (r > 0)
                expectedFree.push_back(std::to_string(r + 1));
            continue;
        }
        EXPECT_EQ(lot.cellText(r, kLotCarOwner), car.owner) << r;
        EXPECT_EQ(lot.cellText(r, kLotCarId), car.id) << r;
        EXPECT_EQ(lot.cellText(r, kLotModel), car.model) << r;
        EXPECT_EQ(lot.cellText(r, kLotMinutes), car.minutes) << r;
        EXPECT_EQ(lot.cellText(r, kLotIncome), car.income) << r;
    }
    EXPECT_EQ(free, expectedFree);

    fetchMyCars(main());
    std::vector<WorldCar> mine = carsOf(kDemoPlayer);
    const ListView& cars = main().超级列表框_我的汽车;
    const ListView& market = main().超级列表框_车市我的车辆;
    ASSERT_EQ(cars.rowCount(), static_cast<int>(mine.size()));
    ASSERT_EQ(market.rowCount(), cars.rowCount());
    for (int r = 0; r < cars.rowCount(); ++r) {
        const WorldCar& car = mine[static_cast<size_t>(r)];
        EXPECT_EQ(cars.cellText(r, kMyCarLot), car.owner) << r;
        EXPECT_EQ(cars.cellText(r, kMyCarId), car.id) << r;
        EXPECT_EQ(cars.cellText(r, kMyCarModel), car.model) << r;
        EXPECT_EQ(cars.cellText(r, kMyCarMinutes), car.minutes) << r;
        // A car in no lot shows 0 income, whatever the world's rule would give.
        EXPECT_EQ(cars.cellText(r, kMyCarIncome), car.owner == "0" ? "0" : car.income) << r;
        // The market's list repeats the first eight columns of the car list.
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(market.cellText(r, column), cars.cellText(r, column)) << r << "," << column;
    }
    EXPECT_EQ(label(main().透明标签_汽车数量), std::to_string(mine.size()));
    // No friend list yet: no place among the friends.
    EXPECT_EQ(label(main().透明标签_排名), "");
}

// The friend list as the friends' view leaves it: its rows in ranking order,
// the friend table behind them.
TEST_F(Lot, RankingAndLotOwnersFromTheFriendList) {
    // The table is stored from the real reply, but the list rows are added by hand, so the ranking
    // depends only on the totals placed at column 7.
    GameReply page = getGamePage(kFriendListPath);
    std::vector<FriendRecord> friends = friendRecordsOf(page.text());
    ASSERT_GE(friends.size(), 3u);
    storeFriendTable(programState(), friends);
    // Ranked second: one row above the player with 500000 in all.
    ListView& list = main().超级列表框_好友列表;
    list.addRow({friends[1].uin, friends[1].nick, "", "", "", "", "", "500000"});
    // The player's row is second, behind a total of 500000, so the rank is second and the gap is
    // 500000 - 72500 = 427500, shown as "42万7500"; the car total 42500 shows as "4万2500".
    list.addRow({kDemoPlayer, "", "", "42500", "", "", "", "72500"});
    for (size_t k = 2; k < friends.size(); ++k)
        list.addRow({friends[k].uin, friends[k].nick});

    fetchMyCars(main());
    EXPECT_EQ(label(main().透明标签_汽车总价), "4万2500");
    EXPECT_EQ(label(main().透明标签_排名), "第2名");
    EXPECT_EQ(label(main().透明标签_距上一位还差), "42万7500");

    const ListView& cars = main().超级列表框_我的汽车;
    int parked = 0;
    for (int r = 0; r < cars.rowCount(); ++r) {
        const std::string lot = cars.cellText(r, kMyCarLot);
        std::string nick;
        // A car's lot nickname is that of the first friend whose uin matches the lot; a car in no
        // lot shows an empty nickname.
        for (const FriendRecord& f : friends)
            if (f.uin == lot && nick.empty())
                nick = f.nick;
        EXPECT_EQ(cars.cellText(r, kMyCarLotNick), lot == "0" ? "" : nick) << r;
        parked += lot != "0";
    }
    EXPECT_GT(parked, 0) << "the demo player starts with parked cars";
}

TEST_F(Lot, FriendsLotTitledWithTheNicknameAndTicketsOnlyAtHome) {
    GameReply page = getGamePage(kFriendListPath);
    std::vector<FriendRecord> friends = friendRecordsOf(page.text());
    ASSERT_GE(friends.size(), 2u);
    const FriendRecord& f = friends[1];

    // The refresh below is expected to keep this nickname in the title.
    programState().lotOwnerNick = f.nick;
    showLot(main(), f.uin, f.nick);
    EXPECT_EQ(main().透明标签_我的停车场.text(), f.nick + utf8ToLocal("的停车场："));
    EXPECT_EQ(main().透明标签_Voxa号码.text(), f.uin);
    showLotMenu(main());
    // Tickets can be issued only on the player's own lot, so the menu item is disabled here and
    // enabled after showMyLot.
    EXPECT_FALSE(main().菜单_贴条.enabled());

    // "刷新信息" shows the same friend's lot under the same title.
    main().超级列表框_我的车场.clear();
    refreshLotInformation(main());
    EXPECT_EQ(main().透明标签_我的停车场.text(), f.nick + utf8ToLocal("的停车场："));
    EXPECT_EQ(main().超级列表框_我的车场.rowCount(), 4);

    showMyLot(main());
    EXPECT_EQ(label(main().透明标签_我的停车场), "我的停车场：");
    showLotMenu(main());
    EXPECT_TRUE(main().菜单_贴条.enabled());
    main().菜单_车场操作.menu()->close();
}

// The two accounts without a lot: the first registers, the second finds the
// day's places gone. The lot shown before stays.
TEST_F(Lot, AccountWithoutALotIsOfferedRegistration) {
    showMyLot(main());
    const std::vector<std::string> newcomers = {"100002", "100003"};

    ASSERT_TRUE(signIn(newcomers[0]));
    // The menus are put in the signed-in state so the test can see that declining the offer turns
    // them back.
    main().菜单_登陆.setVisible(false);
    main().菜单_注销.setVisible(true);
    // The answer is queued before showLot, which shows the offer as a Yes/No message box.
    runtime.answerNext(MessageAnswer::No);
    showLot(main(), newcomers[0]);
    // After a No there is no further message, the shown lot stays the player's own, and the login
    // menu is visible again.
    ASSERT_EQ(runtime.messageBoxes().size(), 1u) << "declined: nothing more";
    const ScriptedRuntime::MessageBoxCall& offer = runtime.messageBoxes()[0];
    EXPECT_EQ(localToUtf8(offer.text),
              "此Voxa号还未开通Voxa停车位！\r\n是否开通？(未必一定能开通)");
    EXPECT_EQ(localToUtf8(offer.title), "提示：");
    EXPECT_EQ(offer.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(offer.systemModal);
    EXPECT_TRUE(main().菜单_登陆.visible());
    EXPECT_FALSE(main().菜单_注销.visible());
    EXPECT_EQ(label(main().透明标签_Voxa号码), kDemoPlayer);
    EXPECT_EQ(main().超级列表框_我的车场.rowCount(), 4);

    runtime.clearMessageBoxes();
    runtime.answerNext(MessageAnswer::Yes);
    // Answering Yes registers the account in the world, and the player is told to sign in again.
    showLot(main(), newcomers[0]);
    EXPECT_EQ(runtime.messageTextsUtf8().back(), "请重新登录，查看是否开通成功。");
    EXPECT_TRUE(world.server->withWorld(
        [](world::World& w) { return w.player(w.findPlayer(100002)).hasLot; }));

    ASSERT_TRUE(signIn(newcomers[1]));
    runtime.clearMessageBoxes();
    runtime.answerNext(MessageAnswer::Yes);
    // The second newcomer also answers Yes, but gets the text saying the day's places are gone.
    showLot(main(), newcomers[1]);
    EXPECT_EQ(runtime.messageTextsUtf8().back(),
              "今天太火爆了2C;注册名额已经被抢光啦2C;请您明天再来吧！");
}

// Without a catalogue the lot still shows, its cars unnamed and earning 0.
class LotWithoutCatalogue : public Lot {
protected:
    void SetUp() override {
        Lot::SetUp();
        ServiceAddresses addresses = serviceAddresses();
        addresses.catalogueServer = "http://127.0.0.1:1"; // nothing listens there
        setServiceAddresses(addresses);
    }
};

TEST_F(LotWithoutCatalogue, CarsUnnamedAndEarningNothing) {
    // Cars must have stood a while, so a missing income shows as 0 and not merely as an early
    // figure.
    world.advance(100);
    showMyLot(main());
    fetchMyCars(main());
    const ListView& cars = main().超级列表框_我的汽车;
    ASSERT_GT(cars.rowCount(), 0);
    for (int r = 0; r < cars.rowCount(); ++r) {
        EXPECT_EQ(cars.cellText(r, kMyCarModel), "") << r;
        EXPECT_EQ(cars.cellText(r, kMyCarIncome), "0") << r;
        EXPECT_NE(cars.cellText(r, kMyCarId), "") << r;
    }
    // Only one item is in the type box, since no categories were read from the catalogue.
    EXPECT_EQ(main().组合框_类型.itemCount(), 1) << "no categories added";
    // The failed load still marks the catalogue as loaded, so later views do not try again.
    EXPECT_TRUE(programState().catalogueLoaded) << "tried once, not at every view";
}

} // namespace
