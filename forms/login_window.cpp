/*
 * Runs the binder over every entry of VOXA_LOGIN_WINDOW_CONTROLS and returns the struct, or
 * nothing if the binder reports the set incomplete.
 */
#include "forms/login_window.h"

std::optional<LoginWindow> bindLoginWindow(Window& window, std::string* missing) {
    ControlBinder binder(window);
    VOXA_LOGIN_WINDOW_CONTROLS(VOXA_FIND_CONTROL)
    if (!binder.complete(missing))
        return std::nullopt;
    return LoginWindow{window VOXA_LOGIN_WINDOW_CONTROLS(VOXA_PASS_CONTROL)};
}
