#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "runtime/qt_runtime.h"
#include "ui/screenshots.h"
#include "ui/settings.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<CommandLine> line = parseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "voxa-assistant: %s\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    // Every option is ours and already read: the toolkit gets none of them.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QtRuntime runtime;

    if (!line->screenshotDirectory.empty()) {
        if (!saveScreenshots(line->screenshotDirectory, error)) {
            std::fprintf(stderr, "voxa-assistant: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return startProgram(line->settings);
}
