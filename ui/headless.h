#pragma once

#include "ui/command_line.h"
#include "ui/settings.h"

// The assistant without windows, for a machine without a screen: signs in as
// the command line's account (its remembered digest, or the password on the
// first line of standard input), asks every verification code on the
// terminal, parks the idle cars, then runs the timers and the automation as
// the window would, printing each command's record on standard output.
// Without a terminal the picture goes to a file and the code is read from a
// file beside it (a desktop notification says where); an answer left there
// from an earlier picture is removed first. SIGINT and SIGTERM end the run
// with status 0, the stores closed.
//
// A password typed on a terminal is not echoed, and the process may not be
// dumped or read by another process of the user. What is printed on a
// terminal carries no control characters (terminalSafeText); the store keeps
// the game's words as they came.
//
// The caller has made the application object on Qt's offscreen platform.
// Returns the exit status: 1 when the sign-in failed or no password is at
// hand.
int runHeadless(const Settings& settings, const AssistantCommandLine& line);
