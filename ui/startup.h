#pragma once

#include <memory>
#include <string>

#include "forms/open_window.h"
#include "ui/settings.h"

// What the main window shows that its layout cannot carry: the product page
// and the car lists' legend icons.
void showMainWindowContent(MainWindow& main);

// Builds the main window and installs its event handlers; the window is not
// shown yet. Nothing when the layout and the typed window disagree; `error`
// then says which controls are missing.
std::unique_ptr<OpenWindow<MainWindow>> createMainWindow(std::string& error);

// Run when the main window is first shown: the minute stamp and the minute timer.
void completeStartUp(MainWindow& main);

// The windows of the start-up: the login window, modal, and once it is on the
// screen the main window behind it; the car catalogue downloads meanwhile and
// is loaded once the login window has closed. Returns the main window, shown;
// nothing when its layout lacks controls (`error` says which).
std::unique_ptr<OpenWindow<MainWindow>> openStartWindows(std::string& error);

// The service addresses the program was started with.
const Settings& programSettings();

// How often, in real milliseconds, the timers that follow the clock's
// minutes look at it: 20 times a minute of whatever length the settings
// give it (--minute-ms).
int clockWatchInterval();

// What every run starts with, windows or none: the settings and service
// addresses in force, the program-wide state created, releaseGlobals
// registered for the exit.
void beginRun(const Settings& settings);

// Runs the program on the runtime in use: creates the program-wide state,
// registers releaseGlobals for the exit, opens the start-up windows and runs
// the message loop until the main window closes. Returns the exit code: 0, or 1
// when the main window could not be built.
int startProgram(const Settings& settings);
