#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "forms/open_window.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/parking.h"
#include "game/records.h"
#include "game/requests.h"
#include "image/state.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "ui/automation.h"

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

// The signed-in player's pages as sign-in leaves them: the own lot, the
// friend list and the cars.
class SignedInAutomation : public GameTest {
protected:
    explicit SignedInAutomation(int challengeEvery = 0) : GameTest(8, challengeEvery, 11) {}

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
