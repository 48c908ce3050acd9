/*
 * Declares the login window's controls once, as an X-macro list that both the LoginWindow struct
 * and bindLoginWindow expand. Adding a name to the list therefore adds a member and its lookup
 * together. Binding yields the filled struct or nothing.
 */
#pragma once

#include <optional>
#include <string>

#include "forms/window_binding.h"

// Each entry is a control kind and its layout name, in the order loginWindowLayout creates them.
// The names serve as C++ member names, so each must be a valid identifier.
#define VOXA_LOGIN_WINDOW_CONTROLS(X)                                                              \
    X(GroupBox, 分组框2)                                                                           \
    X(Label, 标签Voxa账号)                                                                         \
    X(ComboBox, 组合框Voxa账号)                                                                    \
    X(Label, 标签Voxa密码)                                                                         \
    X(EditBox, 编辑框Voxa密码)                                                                     \
    X(Label, 标签Voxa验证码)                                                                       \
    X(EditBox, 编辑框验证码)                                                                       \
    X(DrawingBoard, 画板验证码)                                                                    \
    X(Button, 登陆按钮)                                                                            \
    X(Button, 按钮10)                                                                              \
    X(ScriptComponent, 脚本组件)                                                                   \
    X(Button, 登陆按钮1)

// LoginWindow with a reference to each of its controls.
struct LoginWindow {
    // A reference, so the struct must not outlive the window it was bound to.
    Window& window;
    // One member per list entry. The aggregate initialiser in bindLoginWindow expands the same
    // list, so member order and initialiser order agree.
    VOXA_LOGIN_WINDOW_CONTROLS(VOXA_CONTROL_MEMBER)
};

// Binds a window built from loginWindowLayout(); see bindMainWindow.
std::optional<LoginWindow> bindLoginWindow(Window& window, std::string* missing = nullptr);
