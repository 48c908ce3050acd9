/*
 * Runs the binder over each VOXA_MAIN_WINDOW_CONTROLS entry; returns nothing when the binder
 * reports gaps.
 */
#include "forms/main_window.h"

std::optional<MainWindow> bindMainWindow(Window& window, std::string* missing) {
    ControlBinder binder(window);
    VOXA_MAIN_WINDOW_CONTROLS(VOXA_FIND_CONTROL)
    if (!binder.complete(missing))
        return std::nullopt;
    return MainWindow{window VOXA_MAIN_WINDOW_CONTROLS(VOXA_PASS_CONTROL)};
}
