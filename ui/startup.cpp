#include "ui/startup.h"

#include <cfenv>
#include <cstdio>

#include "forms/login_window.h"
#include "forms/login_window_layout.h"
#include "forms/main_window_layout.h"
#include "game/services.h"
#include "image/program_windows.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/pacing.h"
#include "ui/account_store.h"
#include "ui/login_session.h"

namespace {

Settings& settingsStorage() {
    static Settings settings = defaultSettings();
    return settings;
}

// The rest of the start-up, run when the main window is first shown.
void onMainWindowCreated(MainWindow& main) {
    programState().lastRefreshMinute = runtime().now().minute;
    main.时钟2.setInterval(3000);
    showLoginWindow(main);
}

} // namespace

const Settings& programSettings() {
    return settingsStorage();
}

void updateSignInMenu(MainWindow& main) {
    bool signedIn = !programState().loginAccount.empty();
    main.菜单_登陆.setVisible(!signedIn);
    main.菜单_注销.setVisible(signedIn);
}

void showLoginWindow(MainWindow& main) {
    {
        Window window(programWindowLayout(kLoginWindowId, loginWindowLayout));
        if (std::optional<LoginWindow> login = bindLoginWindow(window))
            runLoginWindow(*login, defaultAccountStorePath(),
                           [&main] { raiseEarningsLabels(main); });
    }
    updateSignInMenu(main);
}

std::unique_ptr<MainWindowInstance> createMainWindow(std::string& error) {
    auto window = std::make_unique<Window>(programWindowLayout(kMainWindowId, mainWindowLayout));
    std::string missing;
    std::optional<MainWindow> form = bindMainWindow(*window, &missing);
    if (!form) {
        error = "the main window lacks controls:\n" + missing;
        return nullptr;
    }
    auto instance = std::unique_ptr<MainWindowInstance>(
        new MainWindowInstance{std::move(window), std::move(form)});

    MainWindow& main = *instance->form;
    main.超文本浏览框1.setHtml(productPageHtml());
    main.window.onEvent(0, [&main](const EventArgs&) { onMainWindowCreated(main); });
    main.时钟1.onTick([](const EventArgs&) { trimWorkingSet(); });
    main.菜单_登陆.onClicked([&main](const EventArgs&) { showLoginWindow(main); });
    main.菜单_注销.onClicked([&main](const EventArgs&) { showLoginWindow(main); });
    return instance;
}

int startProgram(const Settings& settings) {
    std::fesetenv(FE_DFL_ENV);
    settingsStorage() = settings;
    setServiceAddresses(settings);
    createProgramState();
    runtime().registerAtExit(releaseGlobals);

    std::string error;
    std::unique_ptr<MainWindowInstance> main = createMainWindow(error);
    if (!main) {
        std::fprintf(stderr, "voxa-assistant: %s", error.c_str());
        runtime().exitProgram(1);
        return 1;
    }
    runtime().loadWindow(*main->window);
    int code = runtime().runMessageLoop();
    runtime().exitProgram(code);
    return code;
}
