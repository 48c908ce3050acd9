#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QWidget>

#include "game/parking.h"
#include "game/records.h"
#include "game/requests.h"
#include "tests/support/game_fixture.h"
#include "tests/support/loaded_libraries.h"
#include "text/encoding.h"
#include "ui/activity_sink.h"

namespace {

class ActivityView : public GameTest {
protected:
    void TearDown() override {
        stopActivityLog();
        setActivityEcho(nullptr);
        GameTest::TearDown();
    }
};

TEST_F(ActivityView, CommandsGoToTheTopOfTheListTheEchoAndTheChart) {
    std::vector<std::string> echoed;
    setActivityEcho([&echoed](const std::string& line) { echoed.push_back(line); });
    startActivityLog(main(), {}, kDemoPlayer);
    // The chart libraries come with the page, not with the window.
    EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    showActivityPage(main());
    EXPECT_TRUE(libraryLoaded("voxa-chart.so"));
    QWidget* host = main().外形框_收入图.widget();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->findChildren<QWidget*>().isEmpty()) << "the chart fills its box";

    std::vector<ParkedCar> idle;
    for (ParkedCar& car : ownCarsOf(getGamePage("/cgi-bin/parker_user_info?field=3").text()))
        if (!car.parked())
            idle.push_back(car);
    ASSERT_GE(idle.size(), 1u);
    std::string owner;
    for (const FriendRecord& f :
         friendRecordsOf(getGamePage("/cgi-bin/parker_user_friendpark").text()))
        if (f.uin != kDemoPlayer && owner.empty())
            owner = f.uin;
    ASSERT_FALSE(owner.empty());

    // The first park of a place that is free or not; the second is refused.
    main().按钮4.setEnabled(false);
    parkCar(main(), "2", idle[0].carid, owner);
    parkCar(main(), "2", idle[0].carid, owner);

    ListView& list = main().超级列表框_记录;
    ASSERT_EQ(list.rowCount(), 2);
    ASSERT_EQ(echoed.size(), 2u);
    EXPECT_NE(localToUtf8(list.cellText(0, 7)), "成功") << "newest first: the refusal";
    EXPECT_EQ(localToUtf8(list.cellText(0, 1)), "停车");
    EXPECT_EQ(list.cellText(1, 2), owner);
    EXPECT_EQ(list.cellText(1, 4), idle[0].carid);
    EXPECT_TRUE(localToUtf8(echoed[0]).find(" 停车 车场 " + owner + " 车位 2 ") !=
                std::string::npos)
        << localToUtf8(echoed[0]);

    // A new sign-in starts a fresh list; records of the ended log go nowhere.
    stopActivityLog();
    parkCar(main(), "2", idle[0].carid, owner);
    EXPECT_EQ(list.rowCount(), 2);
    startActivityLog(main(), {}, kDemoPlayer);
    EXPECT_EQ(list.rowCount(), 0) << "no store: nothing from earlier runs";
}

} // namespace
