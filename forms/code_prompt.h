#pragma once

#include <optional>
#include <string>

#include "forms/window_binding.h"

#define VOXA_CODE_PROMPT_CONTROLS(X)                                                               \
    X(DrawingBoard, 画板验证码)                                                                    \
    X(EditBox, 编辑框1)

// CodePromptDialog with a reference to each of its controls.
struct CodePromptDialog {
    Window& window;
    VOXA_CODE_PROMPT_CONTROLS(VOXA_CONTROL_MEMBER)
};

// Binds a window built from codePromptLayout(); see bindMainWindow.
std::optional<CodePromptDialog> bindCodePromptDialog(Window& window,
                                                     std::string* missing = nullptr);
