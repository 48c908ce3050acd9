#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "forms/login_window.h"
#include "image/state.h"
#include "runtime/qt_runtime.h"
#include "tests/support/program_fixture.h"
#include "tests/support/qt_application.h"
#include "text/encoding.h"
#include "ui/assistant.h"
#include "ui/startup.h"

namespace {

class Startup : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        runtime.setClock({2026, 3, 4, 21, 37, 5});
    }
};

bool mainWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Voxa停车位辅助器"))
            return true;
    }
    return false;
}

// The login window comes first; once it is on the screen the main window opens
// behind it, stamps the minute and starts its timers, all before the player
// can sign in.
TEST_F(Startup, LoginWindowFirstThenTheMainWindowBehindIt) {
    bool mainShownDuringLogin = false;
    int64_t minuteDuringLogin = -1;
    runtime.setModalHook([&](Window&) {
        mainShownDuringLogin = mainWindowShown();
        minuteDuringLogin = programState().lastRefreshMinute;
    });
    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> main = openStartWindows(error);
    ASSERT_TRUE(main) << error;

    EXPECT_EQ(runtime.modalWindows(), std::vector<std::string>{"LoginWindow"});
    EXPECT_TRUE(mainShownDuringLogin);
    EXPECT_EQ(minuteDuringLogin, minuteNumber({2026, 3, 4, 21, 37, 5}));
    EXPECT_EQ(main->form().时钟1.interval(), 200);
    EXPECT_EQ(main->form().时钟2.interval(), 3000);
    EXPECT_EQ(main->form().时钟3.interval(), 3000);
    EXPECT_TRUE(main->window().isOpen());
}

// The windows carry the program's icon at every size the build rendered, and
// name the desktop entry that the installed icon and menu item belong to.
TEST_F(Startup, WindowsCarryTheProgramIcon) {
    useProgramIcon();
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.voxa.Assistant"));
    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> main = openStartWindows(error);
    ASSERT_TRUE(main) << error;
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->windowIcon().isNull()) << widget->windowTitle().toStdString();
}

// The report page's legend shows the icons the scan list gives a car that may
// be reported and one the player has reported.
TEST_F(Startup, ReportLegendShowsTheScanListsIcons) {
    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> main = createMainWindow(error);
    ASSERT_TRUE(main) << error;
    MainWindow& m = main->form();
    auto drawn = [](const QIcon& icon) { return icon.pixmap(QSize(16, 15)).toImage(); };
    const QImage canReport = drawn(m.超级列表框_搜索车辆.icon(0));
    const QImage reported = drawn(m.超级列表框_搜索车辆.icon(1));
    ASSERT_FALSE(canReport.isNull());
    EXPECT_NE(canReport, reported);
    auto* first = qobject_cast<QToolButton*>(m.图形按钮1.widget());
    auto* second = qobject_cast<QToolButton*>(m.图形按钮2.widget());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(drawn(first->icon()), canReport);
    EXPECT_EQ(drawn(second->icon()), reported);
}

// Once the login window is gone the menu offers "登陆" to a player who has not
// signed in and "注销" to one who has; both open the login window again.
TEST_F(Startup, SignInMenuFollowsTheLoginAccount) {
    std::string accountAfterLogin;
    runtime.setModalHook([&](Window&) { programState().loginAccount = accountAfterLogin; });
    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> instance = openStartWindows(error);
    ASSERT_TRUE(instance) << error;
    MainWindow& main = instance->form();
    EXPECT_TRUE(main.菜单_登陆.visible()) << "nobody signed in at start-up";
    EXPECT_FALSE(main.菜单_注销.visible());

    struct Step {
        MenuItem* chosen;
        std::string account;
        bool signInShown;
    } steps[] = {
        {&main.菜单_登陆, "10001", false},
        {&main.菜单_注销, "10002", false},
        {&main.菜单_注销, "", true},
    };
    size_t modals = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.account);
        accountAfterLogin = step.account;
        step.chosen->trigger();
        EXPECT_EQ(runtime.modalWindows().size(), ++modals);
        EXPECT_EQ(main.菜单_登陆.visible(), step.signInShown);
        EXPECT_EQ(main.菜单_注销.visible(), !step.signInShown);
    }
}

TEST_F(Startup, QuitButtonOfTheLoginWindowEndsTheProgram) {
    runtime.setModalHook([](Window& window) {
        std::optional<LoginWindow> login = bindLoginWindow(window);
        ASSERT_TRUE(login);
        login->登陆按钮1.click();
    });
    std::string error;
    EXPECT_TRUE(openStartWindows(error)) << error;
    EXPECT_TRUE(runtime.exited());
    EXPECT_EQ(runtime.exitCode(), 0);
}

TEST_F(Startup, ProgramRunsToExitCodeZeroAndReleasesTheState) {
    runtime.setModalHook([](Window&) { programState().loginAccount = "10001"; });
    Settings settings = defaultSettings();
    settings.gameServer = "http://127.0.0.1:1";
    EXPECT_EQ(startProgram(settings), 0);
    EXPECT_TRUE(runtime.exited());
    EXPECT_EQ(runtime.exitCode(), 0);
    EXPECT_EQ(programSettings().gameServer, "http://127.0.0.1:1");
    EXPECT_TRUE(programState().loginAccount.empty()) << "releaseGlobals ran at exit";
}

} // namespace

namespace {

// Closes the visible top-level window with the given title (UTF-8); false
// when there is none.
bool closeWindowTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget->close();
    }
    return false;
}

// The real runtime: the login window comes up over the main window; closing
// the login window and then the main window ends the program with 0.
TEST(StartupOnQt, ClosingTheMainWindowExitsWithZero) {
    ensureQtApplication();
    QtRuntime qt;
    bool loginClosed = false;
    bool mainClosed = false;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!loginClosed)
            loginClosed = closeWindowTitled(QStringLiteral("Voxa停车位登陆"));
        else if (!mainClosed)
            mainClosed = closeWindowTitled(QStringLiteral("Voxa停车位辅助器"));
    });
    driver.start();
    QTimer::singleShot(10000, [] { runtime().exitProgram(3); }); // a hung test fails, not blocks

    EXPECT_EQ(startProgram(defaultSettings()), 0);
    EXPECT_TRUE(loginClosed);
    EXPECT_TRUE(mainClosed);
}

} // namespace
