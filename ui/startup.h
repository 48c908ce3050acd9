#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/main_window.h"
#include "ui/settings.h"

// The main window as the program runs it: the window built from its layout
// and its controls bound by name.
struct MainWindowInstance {
    std::unique_ptr<Window> window;
    std::optional<MainWindow> form;
};

// Builds the main window and binds what runs from its creation on: the
// creation handler (minute stamp, minute timer, login window), the
// housekeeping timer and the "登陆"/"注销" menu items. The window is not shown
// yet. Nothing when the layout and the typed window disagree; `error` then
// says which controls are missing.
std::unique_ptr<MainWindowInstance> createMainWindow(std::string& error);

// Shows LoginWindow modally over the main window; once it is gone, the menu
// offers "登陆" or "注销" by whether a player has signed in.
void showLoginWindow(MainWindow& main);

// "登陆" visible and "注销" hidden while loginAccount is empty, the reverse
// otherwise.
void updateSignInMenu(MainWindow& main);

// The service addresses the program was started with.
const Settings& programSettings();

// Runs the program on the runtime in use: creates the program-wide state,
// registers releaseGlobals for the exit, shows the main window and runs the
// message loop until the main window closes. Returns the exit code: 0, or 1
// when the main window could not be built.
int startProgram(const Settings& settings);
