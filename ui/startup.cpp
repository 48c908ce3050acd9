#include "ui/startup.h"

#include <cfenv>
#include <cstdio>

#include "forms/main_window_layout.h"
#include "game/market.h"
#include "game/requests.h"
#include "game/services.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "ui/login_session.h"
#include "ui/main_window_events.h"

namespace {

Settings& settingsStorage() {
    static Settings settings = defaultSettings();
    return settings;
}

} // namespace

const Settings& programSettings() {
    return settingsStorage();
}

void completeStartUp(MainWindow& main) {
    // The catalogue comes while the login window is up; the lot and market
    // views wait for it before they name a car.
    beginCarCatalogueDownload();
    programState().lastRefreshMinute = runtime().now().minute;
    main.时钟2.setInterval(3000);
    showLoginWindow(main);
    loadCarCatalogue(main);
}

std::unique_ptr<OpenWindow<MainWindow>> createMainWindow(std::string& error) {
    std::string missing;
    std::unique_ptr<OpenWindow<MainWindow>> main = OpenWindow<MainWindow>::open(&missing);
    if (!main) {
        error = "the main window lacks controls:\n" + missing;
        return nullptr;
    }
    main->form().超文本浏览框1.setHtml(productPageHtml());
    connectMainWindowHandlers(main->form());
    return main;
}

void beginRun(const Settings& settings) {
    std::fesetenv(FE_DFL_ENV);
    settingsStorage() = settings;
    setServiceAddresses(settings);
    setPagesInFlight(settings.scanParallel);
    createProgramState();
    runtime().registerAtExit(releaseGlobals);
}

int startProgram(const Settings& settings) {
    beginRun(settings);

    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> main = createMainWindow(error);
    if (!main) {
        std::fprintf(stderr, "voxa-assistant: %s", error.c_str());
        runtime().exitProgram(1);
        return 1;
    }
    runtime().loadWindow(main->window());
    int code = runtime().runMessageLoop();
    runtime().exitProgram(code);
    return code;
}
