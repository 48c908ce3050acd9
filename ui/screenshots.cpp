#include "ui/screenshots.h"

#include <cstdlib>
#include <type_traits>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "forms/open_window.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/lot.h"
#include "game/market.h"
#include "game/messages.h"
#include "game/news.h"
#include "game/parking.h"
#include "game/scan.h"
#include "game/settings_lists.h"
#include "game/tickets.h"
#include "game/verification_code.h"
#include "image/state.h"
#include "text/encoding.h"
#include "ui/activity_sink.h"
#include "ui/code_prompt.h"
#include "ui/friend_details.h"
#include "ui/login_session.h"
#include "ui/message_window.h"
#include "ui/startup.h"

namespace {

bool savePicture(Window& window, const QDir& directory, const char* file, std::string& error) {
    QApplication::processEvents();
    QString path = directory.filePath(QString::fromUtf8(file) + QStringLiteral(".png"));
    if (!window.widget()->grab().save(path, "PNG")) {
        error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Plays the signed-in player's first minutes on the main window: what
// sign-in shows, the friends' details, automatic parking (quiet, so that no
// message box waits for a click), the scan, a market model and the news. The
// activity log of these minutes goes to a store of their own at storePath.
void playSignedIn(MainWindow& main, const std::string& storePath) {
    finishSignIn(main, storePath);
    main.按钮4.setEnabled(false);
    refreshFriendDetails(main);
    ListView& friends = main.超级列表框_好友列表;
    for (int row = 0; row < friends.rowCount(); ++row) {
        if (friends.cellText(row, kFriendUin) != programState().loginAccount &&
            isCleanLotCell(friends.cellText(row, kFriendClean)) &&
            !isFullLotCell(friends.cellText(row, kFriendFreePlaces))) {
            friends.selectRow(row);
            parkIntoSelectedLot(main);
            break;
        }
    }
    main.按钮4.setEnabled(true);
    showLot(main, programState().loginAccount);

    pressScanButton(main);
    loadReportHistory(main);
    if (main.超级列表框_设置好友列表.rowCount() > 1) {
        main.超级列表框_设置好友列表.selectRow(1);
        addToNoTicketList(main);
        addToNoParkList(main);
    }

    main.组合框_类型.choose(1);
    listCarsOfCategory(main);
    if (main.超级列表框_车市车辆信息.rowCount() > 0) {
        main.超级列表框_车市车辆信息.selectRow(0);
        showCarColours(main);
    }
    // A friend picked for the two friend windows.
    friends.selectRow(friends.rowCount() > 1 ? 1 : 0);
}

// The main window once per page of its tab control.
bool shootMainWindow(MainWindow& main, const QDir& directory, std::string& error, bool signedIn) {
    const char* pages[kMainPages] = {FormTraits<MainWindow>::kScreenshot,
                                     "main_window_report",
                                     "main_window_market",
                                     "main_window_settings",
                                     "main_window_news",
                                     "main_window_activity"};
    for (int page = 0; page < kMainPages; ++page) {
        main.高级选择夹1.setCurrentIndex(page);
        if (signedIn && page == kReportPage)
            showFriendCount(main);
        if (signedIn && page == kNewsPage)
            showCarNews(main);
        if (page == kActivityPage)
            showActivityPage(main);
        if (!savePicture(main.window, directory, pages[page], error))
            return false;
    }
    main.高级选择夹1.setCurrentIndex(kParkingPage);
    return true;
}

// The windows that fill themselves from the main window when they open
// (those of the friend list's menu) declare connectWindowHandlers beside their
// opener; the screenshots connect them as the opener does, so that showing the
// window fills it.
template <class Form>
concept FillsFromMainWindow = requires(Form& form, MainWindow& main) {
    connectWindowHandlers(form, main);
};

// A window as it opens: its layout, a verification picture from the login
// server where the window has a board for one, and with a signed-in main
// window what it shows of the friend picked there.
template <class Form>
bool shoot(const QDir& directory, std::string& error, MainWindow& main, bool signedIn) {
    const char* file = FormTraits<Form>::kScreenshot;
    std::string missing;
    auto owner = OpenWindow<Form>::open(&missing);
    if (!owner) {
        error = std::string(file) + " lacks controls:\n" + missing;
        return false;
    }
    Window& window = owner->window();
    if constexpr (FillsFromMainWindow<Form>) {
        if (signedIn)
            connectWindowHandlers(owner->form(), main);
    }
    window.show();
    if (auto* board = window.find<DrawingBoard>(utf8ToLocal("画板验证码")))
        showVerificationPicture(*board);
    bool saved = savePicture(window, directory, file, error);
    window.close();
    return saved;
}

} // namespace

std::optional<ScreenshotPlayer> screenshotPlayerFromEnvironment() {
    ScreenshotPlayer player{environment("VOXA_SCREENSHOT_ACCOUNT"),
                            environment("VOXA_SCREENSHOT_PASSWORD"),
                            environment("VOXA_SCREENSHOT_CODE")};
    if (player.account.empty() || player.password.empty())
        return std::nullopt;
    if (player.code.empty())
        player.code = "ABCD";
    return player;
}

bool saveScreenshots(const std::string& directory, std::string& error,
                     const std::optional<ScreenshotPlayer>& player) {
    QDir dir(QString::fromStdString(directory));
    if (!dir.mkpath(QStringLiteral("."))) {
        error = "cannot create the directory " + directory;
        return false;
    }
    std::string missing;
    auto main = OpenWindow<MainWindow>::open(&missing);
    if (!main) {
        error = "main_window lacks controls:\n" + missing;
        return false;
    }
    showMainWindowContent(main->form());
    main->window().show();
    if (player) {
        createProgramState();
        useCodePrompt(main->form());
        beginCarCatalogueDownload();
        loadCarCatalogue(main->form());
        fetchVerificationPicture();
        if (!signIn(utf8ToLocal(player->account), passwordDigest(utf8ToLocal(player->password)),
                    player->code)
                 .success) {
            error = "cannot sign in as " + player->account;
            return false;
        }
        QTemporaryDir activityStore;
        playSignedIn(main->form(), activityStore.filePath(QStringLiteral("use.edb")).toStdString());
    }
    bool saved = shootMainWindow(main->form(), dir, error, player.has_value());
    forEachProgramForm([&]<class Form>() {
        if constexpr (!std::is_same_v<Form, MainWindow>)
            saved = saved && shoot<Form>(dir, error, main->form(), player.has_value());
    });
    main->window().close();
    if (player) {
        setCodeReader(nullptr);
        releaseGlobals();
    }
    return saved;
}
