#pragma once

#include "forms/main_window.h"

// The timers' work: aging the minute counters of the lot list and the cars
// list, and the automation that tickets and re-parks without the player.

// 时钟2: once per change of the clock's minute, every counter of the two lists
// (column 8, and its formatted twin in column 6) grows by one minute.
void tickMinute(MainWindow& main);
