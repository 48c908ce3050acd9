#include "ui/assistant.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include "game/command_pacer.h"
#include "game/services.h"
#include "net/http.h"
#include "runtime/qt_runtime.h"
#include "runtime/window.h"
#include "ui/command_line.h"
#include "ui/headless.h"
#include "ui/screenshots.h"
#include "ui/server_settings_dialog.h"
#include "ui/settings.h"
#include "ui/startup.h"

int runAssistant(int argc, char** argv) {
    std::string error;
    // The command line first on its own, so that --help, --version and a bad
    // option are answered whatever the settings file holds, and without a
    // window system.
    std::optional<AssistantCommandLine> line =
        parseAssistantCommandLine(std::vector<std::string>(argv, argv + argc), error);
    if (!line) {
        std::fprintf(stderr, "voxa-assistant: %s\n", error.c_str());
        return 2;
    }
    if (line->help || line->version) {
        std::fputs((line->help ? assistantHelpText() : assistantVersionText()).c_str(), stdout);
        return 0;
    }
    std::optional<Settings> configured =
        readSettingsFile(settingsFilePath(), defaultSettings(), error);
    if (!configured) {
        std::fprintf(stderr, "voxa-assistant: %s\n", error.c_str());
        return 2;
    }
    Settings settings = line->servers.over(*configured);
    if (line->scanParallel)
        settings.scanParallel = *line->scanParallel;
    if (line->minuteMs)
        settings.minuteMs = *line->minuteMs;
    // The server settings dialog may change the file's addresses while the
    // program runs; the command line's stay in force over them.
    keepCommandLineServers(line->servers);
    setHttpProxy(settings.proxy);
    commandPacer().setGap(settings.commandGap);

    // No window system is needed without windows.
    if (line->headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every option is ours and already read: the toolkit gets none of them.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    useProgramFont();
    useProgramIcon();
    if (line->headless)
        return runHeadless(settings, *line);
    QtRuntime runtime;

    if (!line->screenshotDirectory.empty()) {
        setServiceAddresses(settings);
        if (!saveScreenshots(line->screenshotDirectory, error, screenshotPlayerFromEnvironment())) {
            std::fprintf(stderr, "voxa-assistant: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return startProgram(settings);
}

// The pictures are the ones ui/CMakeLists.txt renders into the resources.
void useProgramIcon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext())
        icon.addFile(pictures.next());
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.voxa.Assistant"));
}
