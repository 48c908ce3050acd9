#include "ui/startup.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>

#include "forms/main_window_layout.h"
#include "game/friends.h"
#include "game/market.h"
#include "game/requests.h"
#include "game/services.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "ui/account_store.h"
#include "ui/code_prompt.h"
#include "ui/expired_sign_in.h"
#include "ui/login_session.h"
#include "ui/main_window_events.h"
#include "ui/store_notice.h"

namespace {

Settings& settingsStorage() {
    static Settings settings = defaultSettings();
    return settings;
}

} // namespace

const Settings& programSettings() {
    return settingsStorage();
}

int clockWatchInterval() {
    return std::max(1, programSettings().minuteMs / 20);
}

void completeStartUp(MainWindow& main) {
    programState().lastRefreshMinute = minuteNumber(runtime().now());
    main.时钟2.setInterval(clockWatchInterval());
    main.时钟3.setInterval(clockWatchInterval());
}

void showMainWindowContent(MainWindow& main) {
    main.超文本浏览框1.setHtml(productPageHtml());
    showCarIconLegend(main);
}

std::unique_ptr<OpenWindow<MainWindow>> createMainWindow(std::string& error) {
    std::string missing;
    std::unique_ptr<OpenWindow<MainWindow>> main = OpenWindow<MainWindow>::open(&missing);
    if (!main) {
        error = "the main window lacks controls:\n" + missing;
        return nullptr;
    }
    showMainWindowContent(main->form());
    connectMainWindowHandlers(main->form());
    useCodePrompt(main->form());
    return main;
}

std::unique_ptr<OpenWindow<MainWindow>> openStartWindows(std::string& error) {
    // The player sees the login window first: the main window, the larger
    // of the two to build, opens behind it once it is on the screen.
    std::unique_ptr<OpenWindow<MainWindow>> main;
    bool damaged = false;
    auto openMain = [&main, &damaged, &error]() -> Window* {
        if (!main && !damaged) {
            main = createMainWindow(error);
            damaged = !main;
            if (main)
                runtime().loadWindow(main->window());
        }
        return main ? &main->window() : nullptr;
    };
    auto onScreen = [&openMain] {
        // The catalogue comes while the login window is up; the lot and
        // market views wait for it before they name a car.
        beginCarCatalogueDownload();
        return openMain();
    };
    const std::string storePath = defaultAccountStorePath();
    runLoginWindow(storePath, onScreen, [&main, &openMain, &storePath] {
        if (openMain() != nullptr)
            finishSignIn(main->form(), storePath);
    });
    // A login window closed before it was drawn leaves the main window to open now.
    if (openMain() == nullptr)
        return nullptr;
    updateSignInMenu(main->form());
    // A change of the login window the store did not keep.
    showUnsavedNotice(main->form());
    loadCarCatalogue(main->form());
    return main;
}

void beginRun(const Settings& settings) {
    std::fesetenv(FE_DFL_ENV);
    settingsStorage() = settings;
    setServiceAddresses(settings);
    setPagesInFlight(settings.scanParallel);
    runtime().setMinuteLength(settings.minuteMs);
    createProgramState();
    runtime().registerAtExit(releaseGlobals);
}

int startProgram(const Settings& settings) {
    beginRun(settings);

    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> main = openStartWindows(error);
    if (!main) {
        std::fprintf(stderr, "voxa-assistant: %s", error.c_str());
        runtime().exitProgram(1);
        return 1;
    }
    // An ended sign-in brings the login window back.
    MainWindow& form = main->form();
    watchForExpiredSignIn([&form] { showLoginWindow(form); });
    int code = runtime().runMessageLoop();
    runtime().exitProgram(code);
    return code;
}
