#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QWidget>

#include "game/parking.h"
#include "tests/support/game_fixture.h"
#include "tests/support/loaded_libraries.h"
#include "tests/support/temporary_folder.h"
#include "text/encoding.h"
#include "ui/account_store.h"
#include "ui/activity_sink.h"
#include "ui/activity_store.h"

namespace {

class ActivityView : public GameTest {
protected:
    void TearDown() override {
        stopActivityLog();
        setActivityEcho(nullptr);
        setActivityLossReport(nullptr);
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

    std::vector<ParkedCar> idle = idleCars();
    std::vector<FreePlace> free = freePlaces();
    ASSERT_FALSE(idle.empty());
    ASSERT_FALSE(free.empty());
    const std::string& owner = free[0].owner;
    const std::string& place = free[0].place;

    // The first park of a free place goes through; the second is refused.
    main().按钮4.setEnabled(false);
    parkCar(main(), place, idle[0].carid, owner);
    parkCar(main(), place, idle[0].carid, owner);

    ListView& list = main().超级列表框_记录;
    ASSERT_EQ(list.rowCount(), 2);
    ASSERT_EQ(echoed.size(), 2u);
    EXPECT_NE(localToUtf8(list.cellText(0, 7)), "成功") << "newest first: the refusal";
    EXPECT_EQ(localToUtf8(list.cellText(0, 1)), "停车");
    EXPECT_EQ(list.cellText(1, 2), owner);
    EXPECT_EQ(list.cellText(1, 4), idle[0].carid);
    EXPECT_TRUE(localToUtf8(echoed[0]).find(" 停车 车场 " + owner + " 车位 " + place + " ") !=
                std::string::npos)
        << localToUtf8(echoed[0]);

    // A new sign-in starts a fresh list; records of the ended log go nowhere.
    stopActivityLog();
    parkCar(main(), place, idle[0].carid, owner);
    EXPECT_EQ(list.rowCount(), 2);
    startActivityLog(main(), {}, kDemoPlayer);
    EXPECT_EQ(list.rowCount(), 0) << "no store: nothing from earlier runs";
}

// A record that the store's file does not take says so in its row and in the
// loss report; without a file (nothing remembered yet) records are only shown,
// as designed, and a sound file keeps them without a word.
TEST_F(ActivityView, ARecordTheStoreDoesNotTakeSaysSo) {
    enum class File { None, Store, NotAStore };
    const struct {
        File file;
        bool lost;
    } cases[] = {{File::None, false}, {File::Store, false}, {File::NotAStore, true}};
    const std::string lostWords = utf8ToLocal("记录写入失败");
    for (const auto& c : cases) {
        TemporaryFolder folder;
        const std::string path = folder.file("use.edb");
        if (c.file == File::Store) {
            AccountStore store;
            ASSERT_TRUE(store.open(path));
        } else if (c.file == File::NotAStore) {
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("not a store, but the player's file all the same\n", f);
            std::fclose(f);
        }
        std::vector<std::string> reported;
        setActivityLossReport([&reported](const std::string& line) { reported.push_back(line); });
        startActivityLog(main(), path, kDemoPlayer);
        main().按钮4.setEnabled(false);
        parkCar(main(), "2", "2000001", "100002");

        ListView& list = main().超级列表框_记录;
        ASSERT_EQ(list.rowCount(), 1);
        const std::string result = list.cellText(0, 7);
        EXPECT_EQ(result.find(lostWords) != std::string::npos, c.lost) << localToUtf8(result);
        EXPECT_EQ(reported.size(), c.lost ? 1u : 0u);
        EXPECT_EQ(localToUtf8(list.cellText(0, 1)), "停车") << "the rest of the row as ever";
        stopActivityLog();
    }
}

// The store keeps the records of the last log-days (90 by default), every
// account's: older ones go when the log starts, and again with the first
// record of each new day.
TEST_F(ActivityView, RecordsOlderThanTheLogDaysLeaveTheStore) {
    TemporaryFolder folder;
    const std::string path = folder.file("use.edb");
    {
        AccountStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.append("100001", "09C510DF26465AEE2F81E716DF44A3B7"));
    }
    auto add = [&path](const char* account, const char* time) {
        ActivityStore store;
        ASSERT_TRUE(store.open(path, account));
        Activity activity;
        activity.time = time;
        activity.command = utf8ToLocal("停车");
        ASSERT_TRUE(store.append(activity));
    };
    auto times = [&path](const char* account) {
        ActivityStore store;
        store.open(path, account);
        std::vector<std::string> found;
        for (const Activity& activity : store.recent(100))
            found.insert(found.begin(), activity.time);
        return found;
    };
    add("100001", "2026-09-13 23:59:59");
    add("100002", "2026-09-01 10:00:00");
    add("100001", "2026-09-14 00:00:00");
    add("100002", "2026-12-12 08:00:00");

    runtime.setClock({2026, 12, 13, 9, 0, 0});
    startActivityLog(main(), path, "100001");
    EXPECT_EQ(times("100001"), std::vector<std::string>{"2026-09-14 00:00:00"});
    EXPECT_EQ(times("100002"), std::vector<std::string>{"2026-12-12 08:00:00"});
    EXPECT_EQ(main().超级列表框_记录.rowCount(), 1) << "the list shows what stays";

    runtime.setClock({2026, 12, 14, 0, 5, 0});
    Activity next;
    next.time = activityTimeNow();
    next.command = utf8ToLocal("贴条");
    recordActivity(next);
    EXPECT_EQ(times("100001"), std::vector<std::string>{"2026-12-14 00:05:00"});
    EXPECT_EQ(times("100002"), std::vector<std::string>{"2026-12-12 08:00:00"});
}

} // namespace
