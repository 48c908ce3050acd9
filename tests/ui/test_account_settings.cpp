/*
 * Tests that the main window's settings page and its friend lists are kept for each signed-in
 * player and come back at the next sign-in, using a store in a temporary file. ProgramRun opens
 * the main window with its handlers and signs a player in by setting the login account and
 * restoring that player's page. The tests then change controls and emit their events as the window
 * would, so the handlers write to the store. UnsavedSettings checks the notice added to the window
 * title when a change cannot be kept, and SignedInSettings checks that showing the signed-in
 * player restores the page.
 */
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "forms/open_window.h"
#include "game/friends_protocol.h"
#include "image/state.h"
#include "tests/support/file_permissions.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temporary_folder.h"
#include "text/encoding.h"
#include "ui/account_settings.h"
#include "ui/account_settings_store.h"
#include "ui/login_session.h"
#include "ui/main_window_events.h"
#include "ui/store_notice.h"

namespace {

// The page's options as one comparable row.
struct PageOptions {
    bool autoTicket, autoPark, sound, soundUntilDone, halfIncome;
    std::string ticketMinutes, parkMinutes, words, reportCount;
    // Defaulted equality compares every field, so a single differing option makes two rows
    // unequal.
    bool operator==(const PageOptions&) const = default;
};

PageOptions optionsOf(MainWindow& m) {
    return {m.选择框1.checked(), m.选择框2.checked(), m.选择框3.checked(),
            m.选择框4.checked(), m.单选框2.checked(), m.编辑框1.text(),
            m.编辑框2.text(),    m.编辑框3.text(),    m.编辑框_举报数量.text()};
}

std::vector<std::string> accountsIn(const ListView& list) {
    std::vector<std::string> accounts;
    // Each row becomes "account/nick" in list order, so comparisons check order as well as
    // content.
    for (int row = 0; row < list.rowCount(); ++row)
        accounts.push_back(list.cellText(row, kSettingsFriendUin) + "/" +
                           list.cellText(row, kSettingsFriendNick));
    return accounts;
}

// A program run: the main window with its handlers, a player signed in and
// the page restored as the login does.
class ProgramRun {
public:
    // Handlers are connected before the sign-in, so the restored page belongs to a window whose
    // events already reach the store.
    explicit ProgramRun(const std::string& player) {
        owner = OpenWindow<MainWindow>::open();
        connectMainWindowHandlers(owner->form());
        signIn(player);
    }
    void signIn(const std::string& player) {
        // The account is set first, and restoring then brings back that player's page, as the
        // second sign-in below shows.
        programState().loginAccount = player;
        restoreAccountSettings(main());
    }
    MainWindow& main() { return owner->form(); }
    // Picks a friend of the settings friend list and chooses a menu item.
    void pickAndChoose(ListView& list, int row, MenuItem& item) {
        // The row is selected first because the menu item acts on the selected friend.
        list.selectRow(row);
        item.emitEvent(0);
    }

    // The window is destroyed together with the run, which lets the first test end one run before
    // starting the next.
    std::unique_ptr<OpenWindow<MainWindow>> owner;
};

class AccountSettings : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Each test gets its own store file in a fresh folder, and TearDown clears the setting
        // again.
        setAccountSettingsFile(folder.file("use.edb"));
    }
    void TearDown() override {
        setAccountSettingsFile("");
        ProgramTest::TearDown();
    }

    TemporaryFolder folder{"account-settings-ui"};
};

void fillSettingsFriends(MainWindow& m) {
    // Adds three friends, 501 to 503, with nicknames n501 to n503 and "-" in the third column.
    for (const char* account : {"501", "502", "503"})
        m.超级列表框_设置好友列表.addRow({account, std::string("n") + account, "-"});
}

TEST_F(AccountSettings, PageAndListsComeBackPerPlayerAfterARestart) {
    PageOptions initial;
    PageOptions first;
    {
        ProgramRun run("10001");
        MainWindow& m = run.main();
        initial = optionsOf(m);
        // What the player does, control by control, as the window delivers it.
        m.选择框1.setChecked(!m.选择框1.checked());
        m.选择框1.emitEvent(0);
        m.选择框4.setChecked(true);
        m.选择框4.emitEvent(0);
        m.单选框2.setChecked(true);
        m.单选框2.emitEvent(0);
        m.编辑框1.setText("45");
        m.编辑框3.setText(utf8ToLocal("别停太久"));
        m.编辑框_举报数量.setText("12");
        fillSettingsFriends(m);
        run.pickAndChoose(m.超级列表框_设置好友列表, 2, m.菜单_添加到不贴条列表);
        run.pickAndChoose(m.超级列表框_设置好友列表, 0, m.菜单_添加到不贴条列表);
        run.pickAndChoose(m.超级列表框_设置好友列表, 1, m.菜单_添加到不贴条列表);
        run.pickAndChoose(m.超级列表框_设置好友列表, 1, m.菜单_添加到不停车列表);
        // The no-ticket list held 503, 501 and 502 in the order they were added, so removing row 1
        // takes out 501 and leaves 503 and 502.
        run.pickAndChoose(m.超级列表框_不贴条列表, 1, m.菜单_从不贴条列表中删除);
        first = optionsOf(m);
        // The four characters count as 8, so the length is taken in bytes of the local encoding.
        EXPECT_EQ(localToUtf8(m.标签11.text()), "8/50") << "the length still shows";

        // A second player on the same window gets a page of their own.
        run.signIn("20002");
        EXPECT_EQ(optionsOf(m), initial);
        EXPECT_TRUE(accountsIn(m.超级列表框_不贴条列表).empty());
        EXPECT_TRUE(accountsIn(m.超级列表框_设置不停车列表).empty());
        m.选择框2.setChecked(true);
        m.选择框2.emitEvent(0);
        run.pickAndChoose(m.超级列表框_设置好友列表, 0, m.菜单_添加到不停车列表);
    }
    // This makes sure the first run really changed something, so the comparison after the restart
    // proves something.
    ASSERT_NE(first, initial);

    // A fresh window stands for a restart, so only the store file carries the settings across.
    ProgramRun run("10001");
    MainWindow& m = run.main();
    EXPECT_EQ(optionsOf(m), first);
    // The rows come back in the order they were added.
    EXPECT_EQ(accountsIn(m.超级列表框_不贴条列表),
              (std::vector<std::string>{"503/n503", "502/n502"}));
    EXPECT_EQ(accountsIn(m.超级列表框_设置不停车列表), (std::vector<std::string>{"502/n502"}));
    EXPECT_EQ(m.超级列表框_设置不停车列表.cellText(0, kSettingsFriendPlace), "-");

    run.signIn("20002");
    // Player 20002's own changes come back too, independent of 10001's: option 2 checked, radio 2
    // not, and 501 in no-park.
    EXPECT_TRUE(m.选择框2.checked());
    EXPECT_FALSE(m.单选框2.checked());
    EXPECT_EQ(accountsIn(m.超级列表框_设置不停车列表), (std::vector<std::string>{"501/n501"}));
}

TEST_F(AccountSettings, NothingIsWrittenForAPlayerWhosePageWasNotRestored) {
    ProgramRun run("10001");
    MainWindow& m = run.main();
    // Another player signs in without the page being restored: the page
    // still shows the first player's settings and must not become the new one's.
    programState().loginAccount = "20002";
    m.选择框1.setChecked(true);
    m.选择框1.emitEvent(0);
    AccountSettingsStore store;
    ASSERT_TRUE(store.open(accountSettingsFile()));
    // Neither account may gain options, so the change is dropped rather than written for either
    // player.
    EXPECT_TRUE(store.options("20002").empty());
    EXPECT_TRUE(store.options("10001").empty());
}

// A change the store cannot keep: the player is told once, in the title.
class UnsavedSettings : public AccountSettings {
protected:
    void SetUp() override {
        AccountSettings::SetUp();
        // The told-once state outlives a single test, so it is reset before and after each one.
        forgetUnsavedNotice();
    }
    void TearDown() override {
        forgetUnsavedNotice();
        AccountSettings::TearDown();
    }
    // The title is converted to UTF-8 so it can be compared with literal text.
    static std::string titleOf(MainWindow& m) { return localToUtf8(m.window.title()); }
};

TEST_F(UnsavedSettings, EveryKindOfChangeThatIsNotKeptIsToldOnce) {
    // No file can be made in a folder that is not there, whoever runs this.
    setAccountSettingsFile(folder.file("missing/use.edb"));
    const struct {
        const char* change;
        std::function<void(ProgramRun&, MainWindow&)> make;
    } cases[] = {
        {"an option",
         [](ProgramRun&, MainWindow& m) {
             m.选择框2.setChecked(true);
             m.选择框2.emitEvent(0);
         }},
        {"a no-ticket row",
         [](ProgramRun& run, MainWindow& m) {
             run.pickAndChoose(m.超级列表框_设置好友列表, 0, m.菜单_添加到不贴条列表);
         }},
        {"a no-park row",
         [](ProgramRun& run, MainWindow& m) {
             run.pickAndChoose(m.超级列表框_设置好友列表, 1, m.菜单_添加到不停车列表);
         }},
        {"a row taken out",
         [](ProgramRun& run, MainWindow& m) {
             // The row is put straight into the list, bypassing the store, so the removal is the
             // only change.
             m.超级列表框_设置不停车列表.addRow({"501", "n501", "-"});
             run.pickAndChoose(m.超级列表框_设置不停车列表, 0, m.菜单_从不停车列表中删除);
         }},
    };
    // Each kind of change runs in a fresh window with the notice forgotten, so each must bring up
    // the notice on its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        forgetUnsavedNotice();
        ProgramRun run("10001");
        MainWindow& m = run.main();
        fillSettingsFriends(m);
        const std::string title = titleOf(m);
        c.make(run, m);
        // The notice is added after two spaces to the title as it was.
        EXPECT_EQ(titleOf(m), title + "  设置未能保存：无法打开文件");
        // Further changes that fail are not told again.
        m.选择框1.setChecked(true);
        m.选择框1.emitEvent(0);
        run.pickAndChoose(m.超级列表框_设置好友列表, 2, m.菜单_添加到不贴条列表);
        // Two more failing changes leave the title as it was after the first.
        EXPECT_EQ(titleOf(m), title + "  设置未能保存：无法打开文件");
    }
}

TEST_F(UnsavedSettings, AWriteProtectedStoreIsToldWhenThePageIsRestored) {
    {
        AccountSettingsStore store;
        ASSERT_TRUE(store.open(accountSettingsFile()));
        // The value is written while the file can still be written, so the restore has something
        // to read.
        ASSERT_TRUE(store.saveOptions("10001", {{"编辑框2", "90"}}));
    }
    // Mode 0400 leaves the file readable only by its owner.
    ASSERT_EQ(::chmod(accountSettingsFile().c_str(), 0400), 0);
    PermissionsBind asAnyUser;
    ProgramRun run("10001");
    MainWindow& m = run.main();
    EXPECT_EQ(m.编辑框2.text(), "90") << "the page shows what the file holds";
    // The read-only notice appears as soon as the page is restored, before any change is tried.
    EXPECT_NE(titleOf(m).find("  设置未能保存：文件只读"), std::string::npos) << titleOf(m);
}

// The sign-in of the program (the login window's and any other that shows
// the signed-in player) brings the player's settings back.
class SignedInSettings : public GameTest {
protected:
    TemporaryFolder folder{"signed-in-settings"};
};

TEST_F(SignedInSettings, ShowingTheSignedInPlayerRestoresTheirPage) {
    setAccountSettingsFile(folder.file("use.edb"));
    {
        AccountSettingsStore store;
        ASSERT_TRUE(store.open(accountSettingsFile()));
        // The store is filled directly, before any window reads it.
        store.saveOptions(kDemoPlayer, {{"选择框2", "1"}, {"编辑框2", "90"}});
        store.addListRow(kDemoPlayer, "no-ticket", {"100002", "friend"});
    }
    programState().loginAccount = kDemoPlayer;
    // The test does not call restoreAccountSettings itself; showing the player must restore the
    // page on its own.
    showSignedInPlayer(main());
    EXPECT_TRUE(main().选择框2.checked());
    EXPECT_EQ(main().编辑框2.text(), "90");
    EXPECT_EQ(accountsIn(main().超级列表框_不贴条列表),
              (std::vector<std::string>{"100002/friend"}));
    // This fixture defines no TearDown, so the store file is cleared here by hand.
    setAccountSettingsFile("");
}

} // namespace
