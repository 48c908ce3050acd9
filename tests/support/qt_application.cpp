#include "tests/support/qt_application.h"

#include <QApplication>

#include "runtime/window.h"

void ensureQtApplication() {
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "voxa-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals may be gone by the time static
    // destructors would run.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    // Windows in tests show the program's face, so that what a test measures
    // of them is what the player sees.
    useProgramFont();
}
