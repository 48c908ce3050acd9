/*
 * Drives the park, ticket and report commands against the scripted game world of GameTest. The
 * tests check what the commands show in message boxes and which code prompts open. They also check
 * what is booked into the top strip labels and the list rows, and what reaches the activity sink.
 * Codes for the prompts are typed in ahead through runtime.typeIntoModal, before the command that
 * raises the prompt.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/activity.h"
#include "game/commands_protocol.h"
#include "game/friends_protocol.h"
#include "game/login_protocol.h"
#include "game/lot_protocol.h"
#include "game/parking.h"
#include "game/records.h"
#include "game/requests.h"
#include "game/tickets.h"
#include "image/state.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "text/numbers.h"

namespace {

// A world in which every second park and ticket asks for a code.
class Commands : public GameTest {
protected:
    Commands() : GameTest(6, 2) {}

    // The player's own lot in the lot list, as the lot page has it.
    void showOwnLotRows() {
        // The list is cleared first, so calling this twice leaves no doubled rows. An empty place
        // gets "0" in the owner column, which the ticket test later reads as "no car here".
        ListView& lot = main().超级列表框_我的车场;
        lot.clear();
        for (const LotPlace& place : lotPlacesOf(getGamePage(lotPagePath(kDemoPlayer)).text()))
            lot.addRow({place.occupied ? place.uin : "0", place.nick, place.carid});
    }
};

TEST_F(Commands, ParksBookTheEarningsAndAnswerTheCodeRequest) {
    std::vector<ParkedCar> idle = idleCars();
    std::vector<FreePlace> free = freePlaces();
    ASSERT_GE(idle.size(), 2u);
    ASSERT_GE(free.size(), 2u);
    // One code typed ahead is enough, because only the second park raises the prompt. The modal
    // window check below confirms that exactly one prompt opened.
    runtime.typeIntoModal("编辑框1", "ABCD");

    EXPECT_TRUE(parkCar(main(), free[0].place, idle[0].carid, free[0].owner));
    EXPECT_TRUE(parkCar(main(), free[1].place, idle[1].carid, free[1].owner));
    EXPECT_EQ(runtime.modalWindows(), std::vector<std::string>{"CodePromptDialog"})
        << "the second park asked for a code";
    ASSERT_EQ(runtime.messageBoxes().size(), 2u);
    EXPECT_TRUE(localToUtf8(runtime.messageBoxes()[0].text).starts_with("停车，预计收入："));
    // Two parks at 10 experience each show "20点". The money label is the program state's running
    // total followed by "金".
    EXPECT_EQ(localToUtf8(main().透明标签_增加.text()), "20点") << "10 experience a park";
    EXPECT_EQ(main().透明标签_赞了.text(), programState().earnedMoneyTotal + utf8ToLocal("金"));

    // Refused: the car stands there now. Nothing is shown or booked.
    runtime.clearMessageBoxes();
    // The same place and car again: the game refuses, parkCar returns false, no message is shown
    // and the experience label keeps its value.
    EXPECT_FALSE(parkCar(main(), free[0].place, idle[0].carid, free[0].owner));
    EXPECT_TRUE(runtime.messageBoxes().empty());
    EXPECT_EQ(localToUtf8(main().透明标签_增加.text()), "20点");
}

TEST_F(Commands, AutomaticParkingParksQuietly) {
    std::vector<ParkedCar> idle = idleCars();
    std::vector<FreePlace> free = freePlaces();
    ASSERT_FALSE(idle.empty());
    ASSERT_FALSE(free.empty());
    // With 按钮4 disabled the park runs as the automatic one and shows no message box.
    main().按钮4.setEnabled(false);
    EXPECT_TRUE(parkCar(main(), free[0].place, idle[0].carid, free[0].owner));
    EXPECT_TRUE(runtime.messageBoxes().empty());
}

TEST_F(Commands, TicketsEmptyTheRowAndSpareTheLovePlace) {
    showOwnLotRows();
    ListView& lot = main().超级列表框_我的车场;
    // Row 0 is the love place: a ticket there is refused with a system modal message before
    // anything else happens.
    ASSERT_EQ(lot.rowCount(), 4);

    lot.selectRow(0);
    ticketCar(main());
    ASSERT_EQ(runtime.messageBoxes().size(), 1u);
    EXPECT_EQ(localToUtf8(runtime.messageBoxes()[0].text), "爱心车位，无法举报！");
    EXPECT_TRUE(runtime.messageBoxes()[0].systemModal);

    struct Case {
        int row;
        bool all;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        runtime.clearMessageBoxes();
        ASSERT_NE(lot.cellText(c.row, kLotCarOwner), "0") << "a friend's car stands there";
        (c.all ? main().单选框1 : main().单选框2).setChecked(true);
        runtime.typeIntoModal("编辑框1", "ABCD");
        lot.selectRow(c.row);
        ticketCar(main());
        ASSERT_EQ(runtime.messageBoxes().size(), 1u);
        EXPECT_TRUE(localToUtf8(runtime.messageBoxes()[0].text).starts_with("举报成功，收入："));
        EXPECT_EQ(lot.cellText(c.row, kLotCarOwner), "0");
        EXPECT_EQ(localToUtf8(lot.cellText(c.row, kLotIncomeRate)), "0/分钟");
    }
    EXPECT_EQ(runtime.modalWindows().size(), 1u) << "the second ticket asked for a code";

    // The car has gone: the row is emptied; quietly while batchQuiet is set.
    runtime.clearMessageBoxes();
    // Giving row 1 a car id that no longer stands there makes the ticket find the car gone.
    // batchQuiet is set only around this one call, so the row is emptied without a message.
    lot.setCellText(1, kLotCarId, "2000005");
    lot.selectRow(1);
    programState().batchQuiet = true;
    ticketCar(main());
    programState().batchQuiet = false;
    EXPECT_TRUE(runtime.messageBoxes().empty());
}

TEST_F(Commands, ReportsFromTheScanListOnceAndTheHistoryOncePerFriend) {
    // Moving the world clock on lets cars earn. The loop keeps the last car that stands outside
    // the player's own lot, has earned at least 480 and has no report by the player yet.
    world.advance(600);
    // A friend's car that has stood long enough in a third player's lot.
    ParkedCar reportable;
    std::string owner;
    for (const FriendRecord& f : friendsOfPlayer()) {
        for (ParkedCar& car : carsOf(getGamePage(carPagePath(f.uin)).text())) {
            if (car.parked() && car.parkuin != kDemoPlayer && std::stoi(car.moneyget) >= 480 &&
                car.reportUin.find(kDemoPlayer) == std::string::npos) {
                reportable = car;
                owner = f.uin;
            }
        }
    }
    ASSERT_FALSE(owner.empty());
    ListView& scan = main().超级列表框_搜索车辆;
    // The row is inserted at position 0 with the owner in the second column, "0" in the eighth,
    // then the lot number, the parking player and the car id, which is where reportFromScanList
    // reads them.
    scan.addRow({"nick", owner, "", "", "", "", "", "0", reportable.parklotno, reportable.parkuin,
                 reportable.carid},
                0);
    scan.selectRow(0);
    reportFromScanList(main());
    // The second report from the same row is stopped with the "already reported once" text, and
    // the row's icon becomes 1.
    reportFromScanList(main());
    EXPECT_EQ(runtime.messageTextsUtf8().size(), 2u);
    EXPECT_TRUE(runtime.messageTextsUtf8()[0].starts_with("举报成功，收入："));
    EXPECT_EQ(runtime.messageTextsUtf8()[1], "行行好，已经举报过一次了，好友停车赚钱不容易哦！");
    EXPECT_EQ(scan.rowIcon(0), 1);

    // The game refuses a second report itself.
    runtime.clearMessageBoxes();
    // Calling reportCar directly skips the scan list's own check, so the game's refusal text is
    // shown instead.
    EXPECT_FALSE(
        reportCar(main(), reportable.parklotno, reportable.parkuin, owner, reportable.carid));
    EXPECT_EQ(runtime.messageBoxes()[0].text, alreadyReportedText());

    const std::vector<ReportHistoryEntry> expected =
        reportHistoryOf(getGamePage(kReportHistoryPath).text());
    // Loading twice must leave one row per history entry, in the order the history page gives
    // them.
    loadReportHistory(main());
    loadReportHistory(main());
    ASSERT_EQ(main().超级列表框1.rowCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(main().超级列表框1.cellText(static_cast<int>(i), 0), expected[i].uin);
}

// Collects the records of the commands for one test.
struct CollectedActivities {
    // The sink is set for the object's lifetime and cleared by the destructor, so records from
    // other tests never reach this vector.
    CollectedActivities() {
        setActivitySink([this](const Activity& activity) { records.push_back(activity); });
    }
    ~CollectedActivities() { setActivitySink(nullptr); }
    std::vector<Activity> records;
};

TEST_F(Commands, TheLogRecordsParksTicketsAndRefusalsWithTheirFiguresAndNoSecret) {
    std::vector<ParkedCar> idle = idleCars();
    std::vector<FreePlace> free = freePlaces();
    ASSERT_FALSE(idle.empty());
    ASSERT_FALSE(free.empty());
    CollectedActivities log;
    runtime.typeIntoModal("编辑框1", "ABCD");
    runtime.typeIntoModal("编辑框1", "ABCD");

    EXPECT_TRUE(parkCar(main(), free[0].place, idle[0].carid, free[0].owner));
    EXPECT_FALSE(parkCar(main(), free[0].place, idle[0].carid, free[0].owner));
    showOwnLotRows();
    main().超级列表框_我的车场.selectRow(1);
    ticketCar(main());

    // Three records come out, one per command: the park, the refused park and the ticket.
    ASSERT_EQ(log.records.size(), 3u);
    const Activity& park = log.records[0];
    EXPECT_EQ(localToUtf8(park.command), "停车");
    EXPECT_EQ(park.lotOwner, free[0].owner);
    EXPECT_EQ(park.place, free[0].place);
    EXPECT_EQ(park.car, idle[0].carid);
    EXPECT_EQ(park.exp, "10");
    EXPECT_TRUE(park.succeeded);
    EXPECT_EQ(localToUtf8(park.outcome), "成功");

    const Activity& refused = log.records[1];
    EXPECT_FALSE(refused.succeeded);
    EXPECT_TRUE(refused.money.empty() && refused.exp.empty());
    EXPECT_FALSE(refused.outcome.empty());
    EXPECT_NE(localToUtf8(refused.outcome), "成功");

    const Activity& ticket = log.records[2];
    EXPECT_EQ(localToUtf8(ticket.command), "贴条");
    EXPECT_EQ(ticket.lotOwner, kDemoPlayer);
    EXPECT_EQ(ticket.place, "2");
    EXPECT_TRUE(ticket.succeeded);
    // The records carry what the top strip counted.
    EXPECT_EQ(textToNumber(park.money) + textToNumber(ticket.money),
              textToNumber(programState().earnedMoneyTotal));
    // Nineteen characters is the "YYYY-MM-DD HH:MM:SS" form of the time stamp.
    EXPECT_EQ(park.time.size(), 19u);

    // No line written from any record may contain the stored password hash, the digest of "secret"
    // or the word itself.
    const std::string digest = passwordDigest("secret");
    ASSERT_FALSE(programState().passwordHash.empty());
    for (const Activity& activity : log.records) {
        const std::string line = activityLine(activity);
        EXPECT_EQ(line.find(programState().passwordHash), std::string::npos) << line;
        EXPECT_EQ(line.find(digest), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

} // namespace
