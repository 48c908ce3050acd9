#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/main_window.h"

// What a long unattended run did, for its log and for trial runs that cover
// days in minutes: the minutes of the automation's clock since the run
// began, the minutes the automation's counters aged in that time (ticks),
// the ended sign-ins it recovered, and the resident memory after the first
// day and now.

// The run of the main window's automation begins: its clock starts counting
// here. `runMinutes` (0: never) ends the run through `end` once that many
// minutes have passed; the memory is taken once a day has.
void beginRunReport(MainWindow& main, int64_t runMinutes, std::function<void()> end);

// An ended sign-in was recovered by signing in again.
void countReSignIn();

// "ran 10080 minutes, 10080 ticks, 3 re-sign-ins, rss 31.2 -> 32.0 MiB"
// (before the first day is over: "rss 31.2 MiB"). The counters are aged
// to the present first, as the next tick would, so that the minutes and
// the ticks are read at one instant.
std::string runReportLine();
