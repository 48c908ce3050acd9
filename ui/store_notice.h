#pragma once

#include <functional>
#include <string>

#include "forms/main_window.h"

// A change the store did not keep (an option of the settings page, a row of
// the no-ticket or no-park list, a remembered account) or a store that opened
// for reading only: the player is told once a run, with "设置未能保存：" and a
// few words on why. The windowed run has no status bar: the main window's
// title carries the notice from then on. The headless run prints it on
// standard error.

// Notes a failure, by the store's SQLite result code (StoreConnection's
// failure()); the first of the run becomes the notice, and goes to the
// printer when there is one.
void reportUnsavedChange(int failure);

// The notice of the run, GBK; empty while every change was kept.
const std::string& unsavedNotice();

// Puts the notice, once there is one, into the main window's title.
void showUnsavedNotice(MainWindow& main);

// Where the headless run prints the notice (GBK), once; null: nowhere.
void setUnsavedNoticePrinter(std::function<void(const std::string& text)> printer);

// Forgets the notice, so that the next failure is told again.
void forgetUnsavedNotice();
