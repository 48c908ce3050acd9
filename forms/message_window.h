/*
 * Declares the message window's typed form, where one control list drives both the struct's
 * reference members and the lookups that bind them, so the two cannot name different controls.
 */
#pragma once

#include <optional>
#include <string>

#include "forms/window_binding.h"

// Each row is X(kind, layout name), and the name and kind must match a control of
// messageWindowLayout, or binding fails and reports that row.
#define VOXA_MESSAGE_WINDOW_CONTROLS(X)                                                            \
    X(Label, 标签3)                                                                                \
    X(Label, 标签1)                                                                                \
    X(EditBox, 编辑框1)                                                                            \
    X(ListBox, 列表框1)                                                                            \
    X(Label, 标签2)                                                                                \
    X(Button, 按钮1)                                                                               \
    X(Button, 按钮2)

// The message window with a reference to each of its controls.
struct MessageWindow {
    Window& window;
    VOXA_MESSAGE_WINDOW_CONTROLS(VOXA_CONTROL_MEMBER)
};

// Binds a window built from messageWindowLayout(); see bindMainWindow.
std::optional<MessageWindow> bindMessageWindow(Window& window, std::string* missing = nullptr);
