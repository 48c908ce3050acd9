#pragma once

#include <cstdint>

#include "forms/main_window.h"

// The timers' work: aging the minute counters of the lot list and the cars
// list, and the automation that tickets and re-parks without the player.

// 时钟2: once per change of the clock's minute, every counter of the two lists
// (column 8, and its formatted twin in column 6) grows by the minutes that
// passed since the last change: one, unless ticks were missed.
void tickMinute(MainWindow& main);

// The minutes the counters have aged since the program started: the
// automation's minutes that ran.
uint64_t automationMinutes();

// 时钟3: the ticket pass over the player's own lot (when it is the lot shown
// and "自动贴条" is ticked) and the re-park pass over the player's cars (when
// "自动停车" is ticked). A tick that arrives while an earlier pass still waits
// for the game returns at once, and so does every tick while the game has
// ended the sign-in (a pass stops at the first reply that says so) and every
// tick outside the player's working hours (ui/work_schedule.h).
void runAutomation(MainWindow& main);
