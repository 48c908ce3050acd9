/*
 * Looks up each listed control of the message window, then builds the struct only when every
 * lookup succeeded.
 */
#include "forms/message_window.h"

std::optional<MessageWindow> bindMessageWindow(Window& window, std::string* missing) {
    ControlBinder binder(window);
    VOXA_MESSAGE_WINDOW_CONTROLS(VOXA_FIND_CONTROL)
    if (!binder.complete(missing))
        return std::nullopt;
    return MessageWindow{window VOXA_MESSAGE_WINDOW_CONTROLS(VOXA_PASS_CONTROL)};
}
