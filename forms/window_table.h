#pragma once

#include <cstdint>

#include "forms/code_prompt_layout.h"
#include "forms/friend_details_layout.h"
#include "forms/login_window_layout.h"
#include "forms/main_window_layout.h"
#include "forms/message_window_layout.h"

// The program's windows, one row each: the id the program image files the
// window under, the function that gives its compiled layout, the typed form
// that binds its controls (forms/open_window.h) and the name of its
// screenshot. The shipped image (tools/shipped_windows.cpp), the screenshots
// (ui/screenshots.cpp) and the window tests (tests/forms) take their windows
// from this table. A new window still brings its own files: its layout
// (forms/*_layout.*, included here), its typed form (forms/*.h and .cpp,
// included in forms/open_window.h) and their sources in forms/CMakeLists.txt;
// docs/adding-an-area.md lists the steps.
#define VOXA_PROGRAM_WINDOWS(X)                                                                    \
    X(kMainWindowId, mainWindowLayout, MainWindow, "main_window")                                  \
    X(kLoginWindowId, loginWindowLayout, LoginWindow, "login_window")                              \
    X(kCodePromptDialogId, codePromptLayout, CodePromptDialog, "code_prompt")                      \
    X(kFriendDetailsWindowId, friendDetailsLayout, FriendDetailsWindow, "friend_details")          \
    X(kMessageWindowId, messageWindowLayout, MessageWindow, "message_window")

// One row of the table without its typed form, for the code that needs only
// layouts (the image writer, the layout tests).
struct ProgramWindow {
    uint32_t id;
    WindowLayout (*layout)();
    const char* screenshot;
};

#define VOXA_PROGRAM_WINDOW_ROW(id, layout, Form, screenshot) ProgramWindow{id, layout, screenshot},
inline constexpr ProgramWindow kProgramWindows[] = {VOXA_PROGRAM_WINDOWS(VOXA_PROGRAM_WINDOW_ROW)};
#undef VOXA_PROGRAM_WINDOW_ROW
