/*
 * Declares the friend-details window's controls once, as an X-macro list of kind and name. The
 * list is expanded into the reference members of FriendDetailsWindow and, in the binder, into the
 * lookups and the initializer.
 */
#pragma once

#include <optional>
#include <string>

#include "forms/window_binding.h"

// Names must match those friendDetailsLayout gives its controls; one list for members, lookups and
// initializer keeps their order the same, which the brace initialization in
// bindFriendDetailsWindow relies on.
#define VOXA_FRIEND_DETAILS_CONTROLS(X)                                                            \
    X(Label, 标签1)                                                                                \
    X(TransparentLabel, 透明标签_现金)                                                             \
    X(Label, 标签2)                                                                                \
    X(TransparentLabel, 透明标签_汽车总价)                                                         \
    X(Label, 标签3)                                                                                \
    X(TransparentLabel, 透明标签_汽车数量)                                                         \
    X(ListView, 超级列表框1)                                                                       \
    X(Button, 按钮1)                                                                               \
    X(Button, 按钮2)                                                                               \
    X(PictureButton, 图形按钮1)                                                                    \
    X(PictureButton, 图形按钮2)                                                                    \
    X(PictureButton, 图形按钮3)                                                                    \
    X(TransparentLabel, 透明标签3)

// The friend-details window with a reference to each of its controls.
struct FriendDetailsWindow {
    // Held by reference, so the bound Window must outlive this struct.
    Window& window;
    VOXA_FRIEND_DETAILS_CONTROLS(VOXA_CONTROL_MEMBER)
};

// Binds a window built from friendDetailsLayout(); see bindMainWindow.
std::optional<FriendDetailsWindow> bindFriendDetailsWindow(Window& window,
                                                           std::string* missing = nullptr);
