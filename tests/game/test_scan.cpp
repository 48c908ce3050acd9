#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "forms/open_window.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/lot_protocol.h"
#include "game/requests.h"
#include "game/scan.h"
#include "game/services.h"
#include "image/state.h"
#include "net/http.h"
#include "tests/support/program_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_runtime.h"
#include "tests/support/web_server.h"
#include "text/encoding.h"
#include "text/pacing.h"

namespace {

constexpr int kFriends = 30;
constexpr const char* kPlayer = "1005";
constexpr const char* kNoTicket = "1010";

std::string uinOf(int k) {
    return std::to_string(1000 + k);
}

// A game server of literal replies: friends 1001 to 1030 in that order (the
// player among them), each with one car that may be reported and one that
// has not stood long enough. It counts the car pages asked for.
class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        web.server().Get(kFriendListPath, [](const httplib::Request&, httplib::Response& res) {
            std::string page = "<parker code=\"0\">";
            for (int k = 1; k <= kFriends; ++k)
                page += "<user uin=\"" + uinOf(k) + "\" cash=\"" + std::to_string(k * 10) +
                        "\" carprice=\"0\" nick=\"f" + std::to_string(k) +
                        "\" score=\"1\" isDirty=\"0\"></user>";
            res.set_content(page + "</parker>", "text/xml");
        });
        web.server().Get(
            kPlayerInfoPath, [this](const httplib::Request& req, httplib::Response& res) {
                const std::string uin = req.get_param_value("uin");
                {
                    std::lock_guard lock(lock_);
                    ++carPagesRead_[uin];
                }
                res.set_content("<parker code=\"0\" cash=\"1\">"
                                "<car carno=\"1\" carid=\"" +
                                    uin +
                                    "1\" parkuin=\"77\" parklotno=\"2\" lastpark=\"77\" "
                                    "moneyget=\"500\" reportUin=\"\"></car>"
                                    "<car carno=\"1\" carid=\"" +
                                    uin +
                                    "2\" parkuin=\"77\" parklotno=\"3\" lastpark=\"77\" "
                                    "moneyget=\"100\" reportUin=\"\"></car></parker>",
                                "text/xml");
            });
        web.start();
        useServer(web.url(""));
        createProgramState();
        programState().loginAccount = kPlayer;
        window = OpenWindow<MainWindow>::open();
        ASSERT_TRUE(window);
        main().按钮_开始扫描.onClicked([this](const EventArgs&) { pressScanButton(main()); });
        fetchFriendList(main());
        ASSERT_EQ(programState().friendCount, kFriends);
    }

    void TearDown() override {
        window.reset();
        releaseGlobals();
        setPagesInFlight(4);
    }

    MainWindow& main() { return window->form(); }

    int carPagesRead(const std::string& uin) {
        std::lock_guard lock(lock_);
        return carPagesRead_[uin];
    }
    int carPagesRead() {
        std::lock_guard lock(lock_);
        int total = 0;
        for (const auto& [uin, count] : carPagesRead_)
            total += count;
        return total;
    }

    std::string caption() { return main().按钮_开始扫描.caption(); }
    std::string scanned() { return main().标签_扫描数.text(); }
    std::string found() { return main().标签_发现的总数.text(); }
    std::vector<ListRow> results() { return main().超级列表框_搜索车辆.rows(); }

    // The accounts of the result rows, in order.
    std::vector<std::string> resultOwners() {
        std::vector<std::string> owners;
        for (const ListRow& row : results())
            owners.emplace_back(row.cells[kScanOwner]);
        return owners;
    }

    // Starts a scan and, while friend 10's page is on its way, presses the
    // button once for each caption in `captionsAfter`, which it must read
    // after that press; true once the presses were made.
    bool scanPressingWhileFriendTenIsRead(const std::vector<std::string>& captionsAfter) {
        bool pressed = false;
        setMessagePump([&](int maxWaitMs) {
            if (!pressed && scanned() == "9") {
                pressed = true;
                for (const std::string& expected : captionsAfter) {
                    main().按钮_开始扫描.click();
                    EXPECT_EQ(localToUtf8(caption()), expected);
                }
            }
            runtime.processPendingMessages(maxWaitMs);
        });
        main().按钮_开始扫描.setCaption(utf8ToLocal("开始扫描"));
        main().按钮_开始扫描.click();
        return pressed;
    }

    ScriptedRuntime runtime;
    WebServer web;
    std::unique_ptr<OpenWindow<MainWindow>> window;

private:
    std::mutex lock_;
    std::map<std::string, int> carPagesRead_;
};

// The owners of the rows that friends 1 to last bring.
std::vector<std::string> ownersUpTo(int last, bool noTicketListed = false) {
    std::vector<std::string> owners;
    for (int k = 1; k <= last; ++k) {
        if (uinOf(k) != kPlayer && !(noTicketListed && uinOf(k) == kNoTicket))
            owners.push_back(uinOf(k));
    }
    return owners;
}

TEST_F(ScanTest, LimitOfZeroScansNoFriend) {
    main().编辑框_举报数量.setText("0");
    main().按钮_开始扫描.click();
    EXPECT_EQ(caption(), utf8ToLocal("开始扫描"));
    EXPECT_EQ(scanned(), "0");
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(carPagesRead(), 0);
}

// The no-ticket friend and the player are counted, not read; the rows are the
// same however many pages are under way.
TEST_F(ScanTest, ScansEveryOtherFriendInOrder) {
    main().超级列表框_不贴条列表.addRow({kNoTicket, "f10"});
    std::vector<ListRow> first;
    for (int inFlight : {1, 4}) {
        setPagesInFlight(inFlight);
        main().标签_扫描数.setText("0");
        main().按钮_开始扫描.setCaption(utf8ToLocal("开始扫描"));
        main().按钮_开始扫描.click();
        EXPECT_EQ(caption(), utf8ToLocal("停止扫描")) << "all friends done";
        EXPECT_EQ(scanned(), "30");
        EXPECT_EQ(found(), "28");
        EXPECT_EQ(resultOwners(), ownersUpTo(kFriends, true));
        if (first.empty())
            first = results();
        else
            EXPECT_EQ(results().size(), first.size());
        for (size_t r = 0; r < first.size() && r < results().size(); ++r) {
            EXPECT_EQ(results()[r].cells, first[r].cells);
            EXPECT_EQ(results()[r].icon, first[r].icon);
        }
    }
    EXPECT_EQ(carPagesRead(kPlayer), 0);
    EXPECT_EQ(carPagesRead(kNoTicket), 0);
    EXPECT_EQ(carPagesRead(uinOf(1)), 2);
}

// Each friend brings one reportable car: with a limit of 5 the scan stops
// before the friend after the fifth car, and pages read ahead stay unshown.
TEST_F(ScanTest, LimitStopsBeforeTheNextFriend) {
    for (int inFlight : {1, 4}) {
        setPagesInFlight(inFlight);
        main().编辑框_举报数量.setText("5");
        main().按钮_开始扫描.setCaption(utf8ToLocal("开始扫描"));
        main().按钮_开始扫描.click();
        EXPECT_EQ(caption(), utf8ToLocal("开始扫描"));
        EXPECT_EQ(scanned(), "6") << "five friends and the player";
        EXPECT_EQ(found(), "5");
        EXPECT_EQ(resultOwners(), ownersUpTo(6));
    }
}

// "停止扫描" pressed while friend 10's page is on its way: the scan counts
// friend 10 and stops; "继续扫描" goes on with friend 11.
TEST_F(ScanTest, StopAndContinue) {
    for (int inFlight : {1, 4}) {
        setPagesInFlight(inFlight);
        ASSERT_TRUE(scanPressingWhileFriendTenIsRead({"继续扫描"}));
        EXPECT_EQ(scanned(), "10");
        EXPECT_EQ(found(), "9") << "ten friends but the player";
        EXPECT_EQ(resultOwners(), ownersUpTo(10));
        EXPECT_EQ(caption(), utf8ToLocal("继续扫描"));

        main().按钮_开始扫描.click();
        EXPECT_EQ(caption(), utf8ToLocal("停止扫描"));
        EXPECT_EQ(scanned(), "30");
        EXPECT_EQ(resultOwners(), ownersUpTo(kFriends));
    }
}

// "停止扫描" and then "继续扫描" pressed while one page is on its way: the
// running scan goes on by itself and no second scan walks the same friends,
// so the rows and counters are those of an undisturbed scan.
TEST_F(ScanTest, StopAndContinueWithinOnePageWait) {
    for (int inFlight : {1, 4}) {
        setPagesInFlight(inFlight);
        ASSERT_TRUE(scanPressingWhileFriendTenIsRead({"继续扫描", "停止扫描"}));
        EXPECT_EQ(scanned(), "30");
        EXPECT_EQ(found(), "29");
        EXPECT_EQ(resultOwners(), ownersUpTo(kFriends));
        EXPECT_EQ(caption(), utf8ToLocal("停止扫描"));
    }
}

} // namespace
