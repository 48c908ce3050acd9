#pragma once

#include <functional>
#include <string>

#include "forms/main_window.h"

// The activity log of the signed-in account: each game command's record goes
// into the account's table of the store, to the top of the "记录" page's list,
// into the run's earnings chart, and to an echo (headless: standard output).

// Starts the log for `account` after a successful sign-in, the store's file at
// storePath (an empty path or no file yet: the run's records are shown but not
// kept). A record that an existing file does not take (it will not open, or
// the write fails) shows "记录写入失败" after its result in the list, and goes
// to the loss report. The list shows the account's latest records, newest
// first. A log started earlier ends first. The log ends with the program, or
// with the main window. The store keeps the records of the settings'
// log-days: older ones are removed when the log starts and at each new day.
void startActivityLog(MainWindow& main, const std::string& storePath, const std::string& account);

// Ends the log: the store is closed and records are no longer taken.
void stopActivityLog();

// Receives each record as a line (GBK, activityLine), besides the window.
void setActivityEcho(std::function<void(const std::string& line)> echo);

// Receives the line (GBK, activityLine) of each record the store did not take.
void setActivityLossReport(std::function<void(const std::string& line)> report);

// The "记录" page is shown: its chart is made on the first showing (the chart
// libraries load then) and drawn from the run's records of today.
void showActivityPage(MainWindow& main);
