#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "forms/open_window.h"
#include "game/activity.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/parking.h"
#include "game/records.h"
#include "game/requests.h"
#include "game/session_expiry.h"
#include "image/state.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "ui/automation.h"
#include "ui/expired_sign_in.h"
#include "ui/work_schedule.h"
#include "ui/working_hours.h"

namespace {

class Automation : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        owner = OpenWindow<MainWindow>::open();
        ASSERT_TRUE(owner);
    }
    void TearDown() override {
        owner.reset();
        ProgramTest::TearDown();
    }
    MainWindow& main() { return owner->form(); }

    std::unique_ptr<OpenWindow<MainWindow>> owner;
};

TEST_F(Automation, CountersAgeOncePerMinuteAcrossTheHour) {
    runtime.setClock({2026, 12, 1, 12, 59, 0});
    programState().lastRefreshMinute = minuteNumber(runtime.now());
    const uint64_t agedBefore = automationMinutes();
    ListView& lot = main().超级列表框_我的车场;
    lot.addRow({"200", "a", "1", "", "", "", "", "", "199"});
    lot.addRow({"300", "b", "2", "", "", "", "keep", "", ""});
    main().超级列表框_我的汽车.addRow({"0", "", "3", "", "", "", "", "", "0"});

    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, kLotMinutes), "199") << "the minute has not changed";

    runtime.advanceMinutes(1); // 59 -> 0
    tickMinute(main());
    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, kLotMinutes), "200");
    EXPECT_EQ(localToUtf8(lot.cellText(0, kLotStood)), "03小时20分钟");
    EXPECT_EQ(lot.cellText(1, kLotMinutes), "") << "a row without a counter never ages";
    EXPECT_EQ(lot.cellText(1, kLotStood), "keep");
    EXPECT_EQ(main().超级列表框_我的汽车.cellText(0, kMyCarMinutes), "1");
    EXPECT_EQ(programState().lastRefreshMinute, minuteNumber({2026, 12, 1, 13, 0, 0}));

    // Minutes without a tick (a long wait for the game, a machine asleep)
    // age the counters at the next one; a clock set back ages nothing.
    runtime.advanceMinutes(2 * 1440 + 3);
    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, kLotMinutes), std::to_string(200 + 2 * 1440 + 3));
    runtime.setClock({2026, 12, 3, 9, 0, 0});
    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, kLotMinutes), std::to_string(200 + 2 * 1440 + 3));
    runtime.advanceMinutes(1);
    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, kLotMinutes), std::to_string(200 + 2 * 1440 + 4));
    EXPECT_EQ(automationMinutes() - agedBefore, 1 + 2 * 1440 + 3 + 1u);
}

TEST_F(Automation, ACounterAtTheLimitOfTheReplysFiguresStaysThere) {
    runtime.setClock({2026, 12, 1, 12, 0, 0});
    programState().lastRefreshMinute = minuteNumber({2026, 12, 1, 11, 59, 0});
    const std::vector<LotPlace> places =
        lotPlacesOf("<p type=\"0\" place=\"1\" uin=\"200\" carno=\"1\" carid=\"5\" "
                    "getmoney=\"9223372036854775807\"></p>");
    ASSERT_EQ(places.size(), 1u);
    ListView& lot = main().超级列表框_我的车场;
    lot.addRow(lotRowOf(places[0], programState()));
    ASSERT_EQ(lot.cellText(0, kLotMinutes), "9223372036854775807");

    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, kLotMinutes), "9223372036854775807");
    EXPECT_EQ(localToUtf8(lot.cellText(0, kLotStood)), "153722867280912930小时07分钟");
}

} // namespace

namespace {

TEST(WorkingHours, SpansAsWritten) {
    using Spans = std::vector<std::pair<int, int>>;
    const struct {
        const char* text;
        std::optional<Spans> spans;
    } cases[] = {
        {"", Spans{}},
        {"08:00-12:30,14:00-23:30", Spans{{480, 750}, {840, 1410}}},
        {" 08:00-12:30，14:00-24:00 ", Spans{{480, 750}, {840, 1440}}},
        {"22:00-06:00", Spans{{1320, 360}}},
        {"00:00-24:00", Spans{{0, 1440}}},
        {"8:00-12:00", std::nullopt},
        {"08:00-08:00", std::nullopt},
        {"24:00-01:00", std::nullopt},
        {"08:60-09:00", std::nullopt},
        {"08:00-24:30", std::nullopt},
        {"08:00-12:00x", std::nullopt},
        {"08:00-12:0014:00-15:00", std::nullopt},
        {"08:00", std::nullopt},
        {"08:00-", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<std::vector<DaySpan>> spans = parseDaySpans(c.text);
        ASSERT_EQ(spans.has_value(), c.spans.has_value()) << c.text;
        if (!spans)
            continue;
        Spans got;
        for (const DaySpan& span : *spans)
            got.emplace_back(span.start, span.end);
        EXPECT_EQ(got, *c.spans) << c.text;
    }
    EXPECT_EQ(parseWorkOffset(""), 0);
    EXPECT_EQ(parseWorkOffset("120"), 120);
    EXPECT_EQ(parseWorkOffset("121"), std::nullopt);
    EXPECT_EQ(parseWorkOffset("-5"), std::nullopt);
}

// Each start moves 10 minutes later and each end 10 minutes earlier; the
// second span runs past midnight.
TEST(WorkingHours, TheEdgesMoveByTheDaysDraw) {
    const WorkingHours hours{{{8 * 60, 12 * 60 + 30}, {22 * 60, 2 * 60}}, 30};
    const EdgeDraw draw = [](int64_t, int edge, int limit) {
        EXPECT_EQ(limit, 30);
        return edge % 2 == 0 ? 10 : -10;
    };
    const int64_t day = minuteNumber({2026, 12, 2, 0, 0, 0});
    const struct {
        int minute; // of 2 December
        bool working;
        const char* resume;
    } cases[] = {
        {8 * 60 + 9, false, "08:10"},   {8 * 60 + 10, true, ""},          {12 * 60 + 19, true, ""},
        {12 * 60 + 20, false, "22:10"}, {22 * 60 + 9, false, "22:10"},    {23 * 60 + 59, true, ""},
        {1440 + 60 + 49, true, ""},     {1440 + 60 + 50, false, "08:10"},
    };
    for (const auto& c : cases) {
        const WorkState state = workStateAt(hours, day + c.minute, draw);
        EXPECT_EQ(state.working, c.working) << c.minute;
        if (!c.working) {
            EXPECT_EQ(restingText(state.resumeMinute), std::string("休息中，") + c.resume + " 继续")
                << c.minute;
        }
    }
    EXPECT_TRUE(workStateAt({}, day, draw).working) << "no spans: always on";

    // The run's own draw stays within the offset and is the same whenever
    // a day's edge is asked for again.
    const EdgeDraw random = randomEdgeDraw();
    for (int edge = 0; edge < 50; ++edge) {
        const int offset = random(day / 1440, edge, 30);
        EXPECT_LE(std::abs(offset), 30);
        EXPECT_EQ(random(day / 1440, edge, 30), offset);
        EXPECT_EQ(random(day / 1440, edge, 0), 0);
    }
}

} // namespace

namespace {

// The signed-in player's pages as sign-in leaves them: the own lot, the
// friend list and the cars.
class SignedInAutomation : public GameTest {
protected:
    explicit SignedInAutomation(int challengeEvery = 0) : GameTest(8, challengeEvery, 11) {}
    SignedInAutomation(const world::WorldSetup& setup, const world::ServerOptions& options)
        : GameTest(setup, options) {}

    std::vector<std::string> lotsOfMyCars() {
        std::vector<std::string> lots;
        for (const ParkedCar& car : ownCarsOf(getGamePage(kMyCarsPath).text()))
            if (car.parked())
                lots.push_back(car.parkuin);
        return lots;
    }
};

TEST_F(SignedInAutomation, AutoParkFillsOnlyCleanFriendsOutsideTheNoParkList) {
    showPlayer(main());
    ASSERT_FALSE(idleCars().empty());
    // Every friend but one goes into the no-park list.
    ListView& friends = main().超级列表框_好友列表;
    std::string allowed;
    for (int row = 0; row < friends.rowCount(); ++row) {
        const std::string account = friends.cellText(row, kFriendUin);
        if (account == kDemoPlayer)
            continue;
        if (allowed.empty() && isCleanLotCell(friends.cellText(row, kFriendClean)))
            allowed = account;
        else
            main().超级列表框_设置不停车列表.addRow({account, "", "-"});
    }
    ASSERT_FALSE(allowed.empty());
    const std::vector<std::string> before = lotsOfMyCars();

    runAutoPark(main());
    EXPECT_FALSE(autoParkRunning(main()));
    EXPECT_TRUE(runtime.messageBoxes().empty()) << "automatic parking is quiet";
    std::vector<std::string> after = lotsOfMyCars();
    ASSERT_GT(after.size(), before.size());
    for (const std::string& lot : after)
        EXPECT_TRUE(lot == allowed || std::find(before.begin(), before.end(), lot) != before.end())
            << lot;
    EXPECT_FALSE(programState().earnedExpTotal.empty());
}

// 自动停车 pressed while 详细 runs: nothing parks, and the button is left as
// it was found, so that it still answers once 详细 is done.
TEST_F(SignedInAutomation, AutoParkDuringTheDetailsRefreshLeavesTheButtonAsItWas) {
    showPlayer(main());
    const size_t idle = idleCars().size();
    ASSERT_GT(idle, 0u);
    main().按钮3.setEnabled(false);
    for (bool enabled : {true, false}) {
        main().按钮4.setEnabled(enabled);
        runAutoPark(main());
        EXPECT_EQ(main().按钮4.enabled(), enabled);
    }
    EXPECT_EQ(idleCars().size(), idle);
}

// Every ticket asks for a code.
class ChallengedAutomation : public SignedInAutomation {
protected:
    ChallengedAutomation() : SignedInAutomation(1) {}
};

TEST_F(ChallengedAutomation, TicketPassTicketsOwnLotQuietlyAndSparesTheNoTicketList) {
    showPlayer(main());
    ListView& lot = main().超级列表框_我的车场;
    std::vector<std::string> owners;
    for (int row = 1; row < lot.rowCount(); ++row)
        if (lot.cellText(row, kLotCarOwner) != "0")
            owners.push_back(lot.cellText(row, kLotCarOwner));
    ASSERT_GE(owners.size(), 2u);
    main().超级列表框_不贴条列表.addRow({owners[0], ""});
    main().选择框1.setChecked(true);
    main().编辑框1.setText("1");

    // A tick that arrives while a pass waits for the game starts nothing:
    // here every ticket asks for a code, and the dialog lets a tick run.
    int dialogs = 0;
    runtime.setModalHook([&](Window& window) {
        ++dialogs;
        runAutomation(main());
        if (auto* box = window.find<EditBox>(utf8ToLocal("编辑框1")))
            box->setText("ABCD");
    });
    runAutomation(main());
    EXPECT_TRUE(runtime.messageBoxes().empty());
    EXPECT_FALSE(programState().batchQuiet);

    int left = 0;
    for (int row = 1; row < lot.rowCount(); ++row) {
        if (lot.cellText(row, kLotCarOwner) == owners[0])
            ++left;
        else
            EXPECT_EQ(lot.cellText(row, kLotCarOwner), "0") << "row " << row;
    }
    EXPECT_EQ(left, 1) << "the no-ticket friend's car stays";
    EXPECT_EQ(lot.cellText(0, kLotCarOwner), "0");

    // With the box unticked nothing more happens.
    main().选择框1.setChecked(false);
    main().编辑框1.setText("");
    runAutomation(main());
    EXPECT_EQ(lot.cellText(0, kLotCarOwner), "0");
    EXPECT_EQ(dialogs, static_cast<int>(owners.size()) - 1)
        << "one code per ticket, no nested pass";
}

// Outside the working hours the automation sends nothing and says when it
// goes on; from the span's (moved) start it plays again.
TEST_F(SignedInAutomation, OutsideTheWorkingHoursNothingIsSent) {
    showPlayer(main());
    const std::vector<std::string> before = lotsOfMyCars();
    ASSERT_FALSE(before.empty());
    setWorkEdgeDraw([](int64_t, int edge, int) { return edge % 2 == 0 ? 10 : -10; });
    main().编辑框_工作时间.setText("08:00-12:30");
    main().编辑框_随机偏移.setText("30");
    main().选择框2.setChecked(true);
    main().编辑框2.setText("x");
    const std::string resting = utf8ToLocal("休息中，08:10 继续");

    runtime.setClock({2026, 12, 2, 8, 9, 0});
    runAutomation(main());
    EXPECT_EQ(lotsOfMyCars(), before);
    EXPECT_NE(main().window.title().find(resting), std::string::npos);
    EXPECT_EQ(main().标签_工作时间状态.text(), resting);

    runtime.setClock({2026, 12, 2, 8, 10, 0});
    runAutomation(main());
    EXPECT_NE(lotsOfMyCars(), before);
    EXPECT_EQ(main().window.title().find(resting), std::string::npos);
    EXPECT_EQ(localToUtf8(main().标签_工作时间状态.text()), "工作中");

    // Text that is not understood rests never, and says so.
    main().编辑框_工作时间.setText("8-12");
    runtime.setClock({2026, 12, 2, 20, 0, 0});
    showWorkingHours(main());
    EXPECT_EQ(localToUtf8(main().标签_工作时间状态.text()), "格式有误，全天运行");
    setWorkEdgeDraw(nullptr);
}

TEST_F(SignedInAutomation, ReparkPassMovesCarsThatStoodLongEnough) {
    showPlayer(main());
    const std::vector<std::string> before = lotsOfMyCars();
    ASSERT_FALSE(before.empty());
    main().选择框2.setChecked(true);
    main().编辑框2.setText("x"); // not a number: 0, so every parked car qualifies
    runAutomation(main());
    EXPECT_TRUE(runtime.messageBoxes().empty());
    EXPECT_TRUE(idleCars().empty()) << "every car found a place";
    EXPECT_NE(lotsOfMyCars(), before);
}

} // namespace

namespace {

// The game ends each sign-in a game day after it was made.
class ExpiringAutomation : public SignedInAutomation {
protected:
    ExpiringAutomation() : SignedInAutomation(testWorldSetup(8, 11), withSessionMinutes(24 * 60)) {}

    static world::ServerOptions withSessionMinutes(int minutes) {
        world::ServerOptions options = testServerOptions();
        options.sessionMinutes = minutes;
        return options;
    }

    void TearDown() override {
        setActivitySink(nullptr);
        setSessionExpiryHandler(nullptr);
        clearSessionExpiry();
        SignedInAutomation::TearDown();
    }
};

// The day ends right after the re-park pass's first command: the command
// that meets the ended sign-in is the last one sent; the player is told
// once, and nothing goes out until a new sign-in, after which the pass
// runs again.
TEST_F(ExpiringAutomation, AnEndedSignInStopsThePassUntilTheNextSignIn) {
    showPlayer(main());
    ASSERT_FALSE(lotsOfMyCars().empty());
    std::vector<Activity> records;
    int parked = 0;
    setActivitySink([this, &records, &parked](const Activity& activity) {
        records.push_back(activity);
        if (activity.succeeded && ++parked == 1)
            world.advance(24 * 60);
    });
    int signInsAsked = 0;
    watchForExpiredSignIn([&signInsAsked] { ++signInsAsked; });
    main().选择框2.setChecked(true);
    main().编辑框2.setText("x");

    runAutomation(main());
    EXPECT_TRUE(sessionExpired());
    EXPECT_EQ(parked, 1);
    // The end is recorded once, as the first reply that tells it arrives
    // (a page or a command); at most that command follows it, refused.
    std::string lines;
    for (const Activity& activity : records)
        lines += localToUtf8(activityLine(activity)) + "\n";
    const auto end = std::find_if(records.begin(), records.end(), [](const Activity& a) {
        return localToUtf8(a.command) == "登录" && localToUtf8(a.outcome) == "已过期";
    });
    ASSERT_NE(end, records.end()) << lines;
    EXPECT_LE(records.end() - end, 2) << lines;
    EXPECT_TRUE(std::none_of(end, records.end(), [](const Activity& a) { return a.succeeded; }))
        << lines;
    EXPECT_EQ(runtime.notifications(),
              std::vector<std::string>{utf8ToLocal("Voxa停车位辅助器|登录已过期，请重新登录")});
    EXPECT_EQ(world.stat(kDemoPlayer, "applied"), 1);

    const size_t recorded = records.size();
    for (int tick = 0; tick < 3; ++tick)
        runAutomation(main());
    EXPECT_EQ(records.size(), recorded) << "nothing is sent while the sign-in is over";
    EXPECT_EQ(world.stat(kDemoPlayer, "sessions-ended"), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(signInsAsked, 1) << "the login is asked for once, from the event loop";

    // A new sign-in reloads the lists, as the login does, and play goes on
    // (the lots' owners sent the cars home meanwhile: they move on after
    // their minute).
    const uint64_t endedSignIn = signInNumber();
    ASSERT_TRUE(signIn());
    EXPECT_FALSE(sessionExpired());
    // A reply to a request sent under the ended sign-in, arriving only now,
    // ends nothing.
    noticeSessionExpiry(GameReply("<parker code=\"-1004\"/>"), endedSignIn);
    EXPECT_FALSE(sessionExpired());
    showPlayer(main());
    runtime.advanceMinutes(1);
    tickMinute(main());
    runAutomation(main());
    EXPECT_GT(world.stat(kDemoPlayer, "applied"), 1) << "the automation goes on";
    EXPECT_EQ(runtime.notifications().size(), 1u);
}

} // namespace
