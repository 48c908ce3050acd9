/*
 * Finds every control listed in VOXA_FRIEND_DETAILS_CONTROLS on the window and yields the bound
 * struct only when binder.complete accepts them all.
 */
#include "forms/friend_details_window.h"

std::optional<FriendDetailsWindow> bindFriendDetailsWindow(Window& window, std::string* missing) {
    ControlBinder binder(window);
    VOXA_FRIEND_DETAILS_CONTROLS(VOXA_FIND_CONTROL)
    if (!binder.complete(missing))
        return std::nullopt;
    return FriendDetailsWindow{window VOXA_FRIEND_DETAILS_CONTROLS(VOXA_PASS_CONTROL)};
}
