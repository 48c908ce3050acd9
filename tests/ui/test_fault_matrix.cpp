/*
 * Drives each assistant operation through the main window against the test world, with every fault
 * mode set on the replies of the paths that operation uses and short HTTP time-outs. Each
 * operation is a table entry of prepare, run and two outcome checks sharing a Scene. Prepare runs
 * without faults; then the message boxes are cleared, the earned totals noted, faults set, run
 * timed by LoopWatch, and faults cleared before the checks. FaultFree runs the same entries
 * without faults to show that the good and failed checks tell the outcomes apart. FaultBatches
 * damages only chosen requests of a batch and checks the results that did arrive.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QTimer>

#include "forms/friend_details_window.h"
#include "forms/open_window.h"
#include "game/commands_protocol.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/market.h"
#include "game/market_protocol.h"
#include "game/messages.h"
#include "game/messages_protocol.h"
#include "game/news.h"
#include "game/news_protocol.h"
#include "game/parking.h"
#include "game/records.h"
#include "game/requests.h"
#include "game/scan.h"
#include "game/tickets.h"
#include "image/state.h"
#include "net/http.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "text/numbers.h"
#include "ui/automation.h"
#include "world/faults.h"

// The assistant against a world that answers badly: every operation under
// every fault, through the assistant's own code, with short time-outs. Each
// case must end with the outcome of a failed request (or, for a reply that
// is only re-encoded, the good one), and the window must keep answering.

namespace {

using Clock = std::chrono::steady_clock;
using world::FaultMode;

// Short enough that the stalled and dripping cases stay quick.
constexpr HttpTimeouts kTestTimeouts{1000, 1000, 1000, 1500};
// The event loop may wait for no longer than one request's time-out, and a
// little for the machine being busy.
constexpr auto kLongestGap = std::chrono::milliseconds(kTestTimeouts.totalMs + 500);

// The longest time the event loop went without serving a 10 ms timer.
class LoopWatch {
public:
    // The timer fires only while the event loop runs, so a blocked loop shows up as a long gap.
    // last_ is set before start, so the first gap counts from construction.
    LoopWatch() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
        last_ = Clock::now();
        timer_.start();
    }
    // Takes one more note first, so a stall still under way when the operation returns is counted
    // too.
    std::chrono::milliseconds longestGap() {
        note();
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
    }

private:
    // Keeps the largest interval between consecutive notes seen so far.
    void note() {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
};

// What an operation's preparation found, for the operation and its checks.
struct Scene {
    // The references come from the fixture. The other fields are filled by prepare or run for the
    // checks to read; row stays -1 until a lot row is picked.
    MainWindow& main;
    ScriptedRuntime& runtime;
    RunningWorld& world;
    std::string account, place, carId, lotOwner;
    int row = -1;
    size_t expectedRows = 0;
    bool success = false;
    // Keeps the friend-details window open from prepare through the checks.
    std::shared_ptr<OpenWindow<FriendDetailsWindow>> details;
};

// The player's pages as sign-in leaves them: the catalogue, the own lot, the
// friend list and the cars.
void showPlayer(Scene& s) {
    // Loads the catalogue before the player's pages are shown.
    loadCarCatalogue(s.main);
    showPlayer(s.main);
}

// A friend's car that has stood long enough in another friend's lot to be
// reported.
bool findReportableCar(Scene& s) {
    // Reads the world's pages directly rather than the window's lists, skipping the player's own
    // entry. It picks the first car that is parked in a lot not the player's, is reportable and
    // not yet reported by the player. It records the friend owning the car, the place, the lot's
    // owner and the car id. It returns false when no such car exists, which the Report case
    // asserts against.
    for (const FriendRecord& f : friendRecordsOf(getGamePage(kFriendListPath).text())) {
        if (f.uin == kDemoPlayer)
            continue;
        for (const ParkedCar& car : carsOf(getGamePage(carPagePath(f.uin)).text())) {
            if (car.parked() && car.parkuin != kDemoPlayer && isReportable(car) &&
                !isReportedBy(car, kDemoPlayer)) {
                s.account = f.uin;
                s.place = car.parklotno;
                s.lotOwner = car.parkuin;
                s.carId = car.carid;
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> messages(Scene& s) {
    return s.runtime.messageTextsUtf8();
}

bool noMessage(Scene& s) {
    return s.runtime.messageBoxes().empty();
}

// Picks the first model of the first category, in its first colour.
void pickFirstModel(Scene& s) {
    // Index 1 is the first category; the Market checks treat a box with at most one item as a
    // catalogue that did not load.
    s.main.组合框_类型.setCurrentIndex(1);
    listCarsOfCategory(s.main);
    s.main.超级列表框_车市车辆信息.selectRow(0);
    showCarColours(s.main);
    s.main.组合框_颜色.setCurrentIndex(0);
}

// paths empty makes rulesFor build one rule without a path, so every request is damaged.
struct Operation {
    const char* name;
    // The paths whose replies are damaged; none: every path.
    std::vector<std::string> paths;
    // prepare runs before faults are set and may assert. run is the only step that meets damaged
    // replies.
    std::function<void(Scene&)> prepare;
    std::function<void(Scene&)> run;
    // The outcome of a failed request, and the good outcome.
    std::function<bool(Scene&)> failed;
    std::function<bool(Scene&)> done;
};

// Built once on first use; each entry's position is the test parameter, and its name goes into the
// test name.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table = {
        {"SignIn",
         {kCodePicturePath, kLoginPath},
         [](Scene&) {},
         [](Scene& s) {
             fetchVerificationPicture();
             s.success = signIn(kDemoPlayer, passwordDigest("secret"), "ABCD").success;
         },
         [](Scene& s) { return !s.success; },
         [](Scene& s) { return s.success; }},

        {"Lot",
         {lotPagePath(kDemoPlayer)},
         showPlayer,
         [](Scene& s) { showLot(s.main, kDemoPlayer); },
         [](Scene& s) {
             // A failed lot read leaves the list empty and the cash label blank; the good read
             // shows the four places.
             return s.main.超级列表框_我的车场.rowCount() == 0 &&
                    s.main.透明标签_现金.text().empty();
         },
         [](Scene& s) { return s.main.超级列表框_我的车场.rowCount() == 4; }},

        {"Cars",
         {kMyCarsPath},
         showPlayer,
         [](Scene& s) { fetchMyCars(s.main); },
         [](Scene& s) {
             // A failed read still sets the car count label to "0".
             return s.main.超级列表框_我的汽车.rowCount() == 0 &&
                    s.main.透明标签_汽车数量.text() == "0";
         },
         [](Scene& s) { return s.main.超级列表框_我的汽车.rowCount() > 0; }},

        {"FriendList",
         {kFriendListPath},
         showPlayer,
         [](Scene& s) { reloadFriendList(s.main); },
         [](Scene& s) {
             // A failed reload leaves both the list and the program's friend count at zero; the
             // good one shows seven friends.
             return s.main.超级列表框_好友列表.rowCount() == 0 && programState().friendCount == 0;
         },
         [](Scene& s) { return s.main.超级列表框_好友列表.rowCount() == 7; }},

        {"Details",
         {kLotPagePath},
         showPlayer,
         [](Scene& s) { refreshFriendDetails(s.main); },
         // An unread lot counts its three ordinary places free, with no
         // love place; the parking reads the lot again before it parks.
         [](Scene& s) {
             const ListView& list = s.main.超级列表框_好友列表;
             for (int row = 0; row < list.rowCount(); ++row) {
                 const bool own = list.cellText(row, kFriendUin) == kDemoPlayer;
                 if (list.cellText(row, kFriendFreePlaces) != (own ? "" : "3") ||
                     !list.cellText(row, kFriendLovePlace).empty())
                     return false;
             }
             return !detailsRefreshRunning(s.main);
         },
         [](Scene& s) {
             const ListView& list = s.main.超级列表框_好友列表;
             int filled = 0;
             for (int row = 0; row < list.rowCount(); ++row)
                 filled += list.cellText(row, kFriendFreePlaces).empty() ? 0 : 1;
             // Every row but the player's own gets a free-place count, and the refresh must have
             // stopped.
             return filled == list.rowCount() - 1 && !detailsRefreshRunning(s.main);
         }},

        // The friend-details window of the friend picked in the friend list.
        {"FriendCars",
         {kPlayerInfoPath},
         [](Scene& s) {
             showPlayer(s);
             ListView& friends = s.main.超级列表框_好友列表;
             // Selects the first friend row that is not the player.
             friends.selectRow(friends.cellText(0, kFriendUin) == kDemoPlayer ? 1 : 0);
             s.details = OpenWindow<FriendDetailsWindow>::open();
             // An assertion here leaves only this lambda; the test body checks HasFatalFailure
             // after prepare.
             ASSERT_TRUE(s.details);
         },
         [](Scene& s) { fillFriendDetails(s.details->form(), s.main); },
         [](Scene& s) {
             return s.details->form().超级列表框1.rowCount() == 0 &&
                    s.details->form().透明标签_汽车数量.text().empty();
         },
         [](Scene& s) { return s.details->form().超级列表框1.rowCount() > 0; }},

        {"Scan",
         {kPlayerInfoPath},
         [](Scene& s) {
             s.world.advance(600);
             showPlayer(s);
             s.main.编辑框_举报数量.setText("1000");
         },
         [](Scene& s) { pressScanButton(s.main); },
         [](Scene& s) {
             // Even when every friend page fails, the scanned count reaches the full friend count
             // with nothing found.
             return s.main.超级列表框_搜索车辆.rowCount() == 0 &&
                    s.main.标签_发现的总数.text() == "0" &&
                    s.main.标签_扫描数.text() == std::to_string(programState().friendCount);
         },
         [](Scene& s) {
             return s.main.超级列表框_搜索车辆.rowCount() > 0 &&
                    s.main.标签_扫描数.text() == std::to_string(programState().friendCount);
         }},

        {"Park",
         {kParkPath},
         [](Scene& s) {
             showPlayer(s);
             // Parks the first idle car in the first free place that the fault-free state offers.
             std::vector<ParkedCar> idle = idleCars();
             std::vector<FreePlace> free = freePlaces();
             ASSERT_FALSE(idle.empty());
             ASSERT_FALSE(free.empty());
             s.carId = idle[0].carid;
             s.lotOwner = free[0].owner;
             s.place = free[0].place;
         },
         [](Scene& s) { s.success = parkCar(s.main, s.place, s.carId, s.lotOwner); },
         [](Scene& s) { return !s.success && noMessage(s); },
         [](Scene& s) { return s.success && messages(s).size() == 1; }},

        {"Ticket",
         {kTicketPath},
         [](Scene& s) {
             showPlayer(s);
             ListView& lot = s.main.超级列表框_我的车场;
             // Starts at row 1 and stops at the first row whose owner cell is not "0"; the
             // assertion fails if no such row exists.
             for (int row = 1; row < lot.rowCount() && s.row < 0; ++row)
                 if (lot.cellText(row, kLotCarOwner) != "0")
                     s.row = row;
             ASSERT_GT(s.row, 0) << "a friend's car stands in the player's lot";
             s.carId = lot.cellText(s.row, kLotCarId);
             lot.selectRow(s.row);
         },
         [](Scene& s) { ticketCar(s.main); },
         [](Scene& s) {
             // The failure is exactly one busy message, with the car still in its row; success
             // clears that row's owner to "0".
             return messages(s) == std::vector<std::string>{localToUtf8(systemBusyText())} &&
                    s.main.超级列表框_我的车场.cellText(s.row, kLotCarId) == s.carId;
         },
         [](Scene& s) {
             return messages(s).size() == 1 && messages(s)[0].starts_with("举报成功") &&
                    s.main.超级列表框_我的车场.cellText(s.row, kLotCarOwner) == "0";
         }},

        {"Report",
         {kReportPath},
         [](Scene& s) {
             s.world.advance(600);
             showPlayer(s);
             // findReportableCar fills account, place, lot owner and car id for run.
             ASSERT_TRUE(findReportableCar(s));
         },
         [](Scene& s) { s.success = reportCar(s.main, s.place, s.lotOwner, s.account, s.carId); },
         [](Scene& s) {
             // A failed report shows only the refusal text built for an empty reason.
             return !s.success &&
                    messages(s) == std::vector<std::string>{localToUtf8(reportRefusalText(""))};
         },
         [](Scene& s) { return s.success && messages(s)[0].starts_with("举报成功"); }},

        {"History",
         {kReportHistoryPath},
         [](Scene& s) {
             s.world.advance(600);
             showPlayer(s);
             // The row count the good outcome needs is read from the world before faults are set.
             s.expectedRows = reportHistoryOf(getGamePage(kReportHistoryPath).text()).size();
             // A stale row that a failed load must clear, so failure is seen as zero rows rather
             // than an unchanged list.
             s.main.超级列表框1.addRow({"old"});
         },
         [](Scene& s) { loadReportHistory(s.main); },
         [](Scene& s) { return s.main.超级列表框1.rowCount() == 0; },
         [](Scene& s) {
             return s.main.超级列表框1.rowCount() == static_cast<int>(s.expectedRows);
         }},

        {"Market",
         {kMarketFilesFolder},
         [](Scene&) {},
         [](Scene& s) {
             // The catalogue is loaded under faults here, and a model is picked only when
             // categories arrived, so a failed load selects nothing.
             loadCarCatalogue(s.main);
             if (s.main.组合框_类型.itemCount() > 1)
                 pickFirstModel(s);
         },
         [](Scene& s) {
             // Failure leaves no categories beyond the first item, no listed cars and no objects
             // in 动画框2; success leaves exactly one object.
             return s.main.组合框_类型.itemCount() <= 1 &&
                    s.main.超级列表框_车市车辆信息.rowCount() == 0 &&
                    s.main.动画框2.objectCount() == 0;
         },
         [](Scene& s) {
             return s.main.组合框_类型.itemCount() > 1 &&
                    s.main.超级列表框_车市车辆信息.rowCount() > 0 &&
                    s.main.动画框2.objectCount() == 1;
         }},

        {"Buy",
         {kNewCarPath},
         [](Scene& s) {
             showPlayer(s);
             pickFirstModel(s);
         },
         [](Scene& s) { buyCar(s.main); },
         [](Scene& s) {
             // A failed purchase shows exactly one busy message.
             return messages(s) == std::vector<std::string>{localToUtf8(systemBusyText())};
         },
         [](Scene& s) {
             return messages(s).size() == 1 && messages(s)[0].starts_with("购买一架");
         }},

        {"News",
         {newsFeedPath(NewsFeed::cars)},
         [](Scene& s) {
             showPlayer(s);
             // Stale row as in History: a failed load must leave the list empty.
             s.main.超级列表框_我的车子近况.addRow({"old"});
         },
         [](Scene& s) { loadNewsFeed(s.main, NewsFeed::cars); },
         [](Scene& s) { return s.main.超级列表框_我的车子近况.rowCount() == 0; },
         [](Scene& s) { return s.main.超级列表框_我的车子近况.rowCount() > 0; }},

        {"Message",
         {kSendMessagePath},
         [](Scene& s) {
             showPlayer(s);
             const ListView& friends = s.main.超级列表框_好友列表;
             // Sends to the first friend who is not the player.
             s.account = friends.cellText(0, kFriendUin) == kDemoPlayer
                             ? friends.cellText(1, kFriendUin)
                             : friends.cellText(0, kFriendUin);
         },
         [](Scene& s) { s.success = sendMessage("hi", s.account); },
         [](Scene& s) { return !s.success && messages(s) == std::vector<std::string>{"??"}; },
         [](Scene& s) {
             return s.success && messages(s) == std::vector<std::string>{"留言成功！"};
         }},

        // The ticket and re-park passes, every request of them damaged; all
        // friends but one in the no-park list keep the pass short.
        {"Automation",
         {},
         [](Scene& s) {
             s.world.advance(60);
             showPlayer(s);
             ListView& friends = s.main.超级列表框_好友列表;
             bool kept = false;
             // Keeps the first friend with a clean lot out of the no-park list and adds every
             // other friend, so the pass visits one friend.
             for (int row = 0; row < friends.rowCount(); ++row) {
                 const std::string account = friends.cellText(row, kFriendUin);
                 if (account == kDemoPlayer)
                     continue;
                 if (!kept && isCleanLotCell(friends.cellText(row, kFriendClean)))
                     kept = true;
                 else
                     s.main.超级列表框_设置不停车列表.addRow({account, "", "-"});
             }
             s.main.选择框1.setChecked(true);
             s.main.编辑框1.setText("1");
             s.main.选择框2.setChecked(true);
             s.main.编辑框2.setText("1");
         },
         [](Scene& s) { runAutomation(s.main); },
         [](Scene& s) {
             // Either way no box is shown and both batch runs stop with batchQuiet reset. Failure
             // books no money, while success books some.
             return noMessage(s) && !programState().batchQuiet && !autoParkRunning(s.main) &&
                    !detailsRefreshRunning(s.main) && programState().earnedMoneyTotal.empty();
         },
         [](Scene& s) {
             return noMessage(s) && !programState().batchQuiet && !autoParkRunning(s.main) &&
                    !programState().earnedMoneyTotal.empty();
         }},
    };
    return table;
}

// All nine modes; each is combined with each operation.
constexpr FaultMode kModes[] = {
    FaultMode::truncate,  FaultMode::garbage, FaultMode::huge,  FaultMode::stall, FaultMode::drip,
    FaultMode::status500, FaultMode::gbk,     FaultMode::empty, FaultMode::close,
};

// Builds the rule's mode text from a rule with no path and count 1, then adds ":path" for each
// damaged path, or one bare rule when there are none. The optional suffix goes on every rule.
std::vector<std::string> rulesFor(const Operation& op, FaultMode mode,
                                  const std::string& every = {}) {
    const std::string name = world::faultRuleText({mode, {}, 1});
    if (op.paths.empty())
        return {name + every};
    std::vector<std::string> rules;
    for (const std::string& path : op.paths)
        rules.push_back(name + ":" + path + every);
    return rules;
}

// A failed request everywhere, but a reply only put into GBK still carries
// every number and code: the operation succeeds, its Chinese texts shown as
// "?", except the login's and the catalogue's, which are GBK already.
bool givesTheGoodOutcome(FaultMode mode) {
    // Only the gbk mode gives the good outcome; every other mode must give the failed one.
    return mode == FaultMode::gbk;
}

class FaultMatrix : public GameTest,
                    public ::testing::WithParamInterface<std::tuple<size_t, FaultMode>> {
protected:
    // The short time-outs apply to every request of the test.
    void SetUp() override {
        GameTest::SetUp();
        setHttpTimeouts(kTestTimeouts);
    }
    // Faults and default time-outs are restored before the base teardown, so no test leaves them
    // set for the next.
    void TearDown() override {
        world.setFaults({});
        setHttpTimeouts({});
        GameTest::TearDown();
    }
};

// The test name pairs the table entry with the fault mode.
TEST_P(FaultMatrix, EndsAsAFailedRequestAndTheWindowKeepsAnswering) {
    const Operation& op = operations()[std::get<0>(GetParam())];
    const FaultMode mode = std::get<1>(GetParam());
    Scene scene{main(), runtime, world};
    op.prepare(scene);
    // Stops the test when an assertion inside prepare failed, since that assertion left only the
    // lambda.
    if (HasFatalFailure())
        return;
    // Message boxes shown during prepare must not count toward the outcome.
    runtime.clearMessageBoxes();
    // Totals noted before run, to show that a failed operation booked nothing.
    const std::string money = programState().earnedMoneyTotal;
    const std::string experience = programState().earnedExpTotal;

    // setFaults returns false when it refuses a rule.
    ASSERT_TRUE(world.setFaults(rulesFor(op, mode)));
    LoopWatch watch;
    op.run(scene);
    const auto gap = watch.longestGap();
    // Faults are cleared right after run, so only the operation met damaged replies.
    ASSERT_TRUE(world.setFaults({}));

    // Records the gap as a test property for the results.
    RecordProperty("longest_gap_ms", static_cast<int>(gap.count()));
    EXPECT_LT(gap, kLongestGap) << "the window stopped answering";
    // A gbk reply still succeeds, so only the good outcome is checked, and the booked totals may
    // change.
    if (givesTheGoodOutcome(mode)) {
        EXPECT_TRUE(op.done(scene)) << testing::PrintToString(messages(scene));
        return;
    }
    EXPECT_TRUE(op.failed(scene)) << testing::PrintToString(messages(scene));
    EXPECT_EQ(programState().earnedMoneyTotal, money) << "nothing booked";
    EXPECT_EQ(programState().earnedExpTotal, experience) << "nothing booked";
}

// The good outcome of each operation, which the checks above tell apart from
// a failure.
class FaultFree : public GameTest, public ::testing::WithParamInterface<size_t> {};

// Without faults the good check must hold and the failed check must not.
TEST_P(FaultFree, GivesTheGoodOutcome) {
    const Operation& op = operations()[GetParam()];
    Scene scene{main(), runtime, world};
    op.prepare(scene);
    if (HasFatalFailure())
        return;
    runtime.clearMessageBoxes();
    op.run(scene);
    EXPECT_TRUE(op.done(scene)) << testing::PrintToString(messages(scene));
    EXPECT_FALSE(op.failed(scene));
}

// Batches that meet a damaged reply now and then: each finishes, and shows
// every result whose reply came through.
class FaultBatches : public GameTest {
protected:
    FaultBatches() : GameTest(8, 0, 11) {}
    void SetUp() override {
        GameTest::SetUp();
        setHttpTimeouts(kTestTimeouts);
        // Scene holds references and has no default, so it is emplaced once the fixture has set up
        // main().
        scene.emplace(Scene{main(), runtime, world});
    }
    void TearDown() override {
        world.setFaults({});
        setHttpTimeouts({});
        GameTest::TearDown();
    }

    // Car id and lot of each of the player's cars, as a list shows them or
    // as the world has them.
    static std::vector<std::pair<std::string, std::string>> carsIn(const ListView& list) {
        std::vector<std::pair<std::string, std::string>> cars;
        for (int row = 0; row < list.rowCount(); ++row)
            cars.emplace_back(list.cellText(row, kMyCarId), list.cellText(row, kMyCarLot));
        std::sort(cars.begin(), cars.end());
        return cars;
    }
    // Read from the world's page with faults off; a car not parked is recorded as kCarAtHome.
    static std::vector<std::pair<std::string, std::string>> worldCars() {
        std::vector<std::pair<std::string, std::string>> cars;
        for (const ParkedCar& car : ownCarsOf(getGamePage(kMyCarsPath).text()))
            cars.emplace_back(car.carid, car.parked() ? car.parkuin : kCarAtHome);
        std::sort(cars.begin(), cars.end());
        return cars;
    }

    std::optional<Scene> scene;
};

// A first fault-free scan records each friend's found cars and needs at least two friends, so a
// damaged scan can lose some while keeping others.
TEST_F(FaultBatches, ScanShowsEveryFriendWhosePageCameThrough) {
    world.advance(600);
    showPlayer(*scene);
    main().编辑框_举报数量.setText("1000");
    pressScanButton(main());
    std::map<std::string, std::set<std::string>> clean; // friend -> car ids
    const ListView& found = main().超级列表框_搜索车辆;
    for (int row = 0; row < found.rowCount(); ++row)
        clean[found.cellText(row, kScanOwner)].insert(found.cellText(row, kScanCarId));
    ASSERT_GE(clean.size(), 2u);

    main().按钮_开始扫描.setCaption(utf8ToLocal("开始扫描"));
    const std::string friendCars = kPlayerInfoPath;
    // The second request for a friend page gets garbage and the fifth stalls.
    ASSERT_TRUE(world.setFaults({"garbage:" + friendCars + "@2", "stall:" + friendCars + "@5"}));
    pressScanButton(main());
    // The scan still counts every friend as scanned.
    EXPECT_EQ(main().标签_扫描数.text(), std::to_string(programState().friendCount));
    std::map<std::string, std::set<std::string>> damaged;
    for (int row = 0; row < found.rowCount(); ++row)
        damaged[found.cellText(row, kScanOwner)].insert(found.cellText(row, kScanCarId));
    // The found-total label matches the rows actually shown.
    EXPECT_EQ(main().标签_发现的总数.text(), std::to_string(found.rowCount()));
    EXPECT_FALSE(damaged.empty());
    // Fewer friends appear than in the clean scan, and each friend shown has exactly the same cars
    // as before.
    EXPECT_LT(damaged.size(), clean.size());
    for (const auto& [account, cars] : damaged)
        EXPECT_EQ(cars, clean[account]) << "all of a friend's cars, or none: " << account;
}

TEST_F(FaultBatches, AutoParkBooksEveryParkWhoseAnswerCame) {
    showPlayer(*scene);
    const auto before = worldCars();
    const auto parked = [](const std::vector<std::pair<std::string, std::string>>& cars) {
        return std::count_if(cars.begin(), cars.end(),
                             [](const auto& c) { return c.second != kCarAtHome; });
    };
    // The second park request has its connection closed, and the fourth lot-page read is
    // truncated.
    ASSERT_TRUE(world.setFaults({"close:" + std::string(kParkPath) + "@2",
                                 "truncate:" + std::string(kLotPagePath) + "@4"}));
    LoopWatch watch;
    runAutoPark(main());
    EXPECT_LT(watch.longestGap(), kLongestGap);
    ASSERT_TRUE(world.setFaults({}));

    EXPECT_FALSE(autoParkRunning(main()));
    EXPECT_TRUE(runtime.messageBoxes().empty());
    const auto after = worldCars();
    EXPECT_EQ(carsIn(main().超级列表框_我的汽车), after) << "the cars as the world has them";
    // Experience is booked in steps of 10 per park. For example, three cars newly parked allow at
    // most 30.
    const int64_t booked = textToInteger(programState().earnedExpTotal);
    EXPECT_GT(booked, 0);
    EXPECT_EQ(booked % 10, 0);
    // Only parks that got an answer may be booked, so booked/10 cannot exceed the cars newly
    // parked.
    EXPECT_LE(booked / 10, parked(after) - parked(before)) << "only parks that were answered";
}

TEST_F(FaultBatches, AutomationPassesFinishAndShowTheLotAsItIs) {
    world.advance(60);
    showPlayer(*scene);
    main().选择框1.setChecked(true);
    main().编辑框1.setText("1");
    main().选择框2.setChecked(true);
    main().编辑框2.setText("1");
    // The second ticket reply is truncated and the third park request stalls.
    ASSERT_TRUE(world.setFaults(
        {"truncate:" + std::string(kTicketPath) + "@2", "stall:" + std::string(kParkPath) + "@3"}));
    LoopWatch watch;
    runAutomation(main());
    EXPECT_LT(watch.longestGap(), kLongestGap);
    ASSERT_TRUE(world.setFaults({}));

    EXPECT_TRUE(runtime.messageBoxes().empty());
    EXPECT_FALSE(programState().batchQuiet);
    EXPECT_FALSE(autoParkRunning(main()));
    // Tickets whose answers arrived still book money.
    EXPECT_GT(textToInteger(programState().earnedMoneyTotal), 0) << "answered tickets booked";
    EXPECT_EQ(carsIn(main().超级列表框_我的汽车), worldCars());
    // The lot list shows the lot last read (a friend's, after the re-park)
    // as the world has it now.
    const std::vector<LotPlace> places =
        lotPlacesOf(getGamePage(lotPagePath(main().透明标签_Voxa号码.text())).text());
    const ListView& lot = main().超级列表框_我的车场;
    ASSERT_EQ(lot.rowCount(), static_cast<int>(places.size()));
    // Each row must show the place's car id, or "0" for a free place.
    for (size_t n = 0; n < places.size(); ++n)
        EXPECT_EQ(lot.cellText(static_cast<int>(n), kLotCarId),
                  places[n].occupied ? places[n].carid : "0")
            << n;
}

// The fault rule's mode text, used in the test names.
std::string modeName(FaultMode mode) {
    return world::faultRuleText({mode, {}, 1});
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultMatrix,
                         ::testing::Combine(::testing::Range(size_t{0}, operations().size()),
                                            ::testing::ValuesIn(kModes)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, FaultMode>>& info) {
                             // Names each case as the operation's name, an underscore and the mode
                             // text.
                             return std::string(operations()[std::get<0>(info.param)].name) + "_" +
                                    modeName(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Operations, FaultFree, ::testing::Range(size_t{0}, operations().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // The fault-free cases are named by operation alone.
                             return std::string(operations()[info.param].name);
                         });

} // namespace
