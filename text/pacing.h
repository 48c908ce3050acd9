#pragma once

#include <cstdint>
#include <functional>

// The one GUI thread stays live during long waits and blocking requests by
// running the window system's message pump at chosen points. The runtime
// installs its pump at start-up; without one, waiting just sleeps.

// Processes the pending window messages, waiting up to maxWaitMs for one to
// arrive when none is pending (0: do not wait).
using MessagePump = std::function<void(int maxWaitMs)>;

void setMessagePump(MessagePump pump);

// Ends the pump's current wait early; callable from any thread. The runtime
// installs it with the pump; without one, a wait simply runs its course.
void setMessagePumpWake(std::function<void()> wake);

// Runs the installed pump once. On another thread than the one that installed
// it, or when none is installed, sleeps up to maxWaitMs instead: a thread of
// its own (a background download) never runs the window's messages.
void pumpMessages(int maxWaitMs = 0);

// Waits the given number of microseconds while the window keeps handling its
// messages (and so its timers and buttons). The deadline is fixed at the
// start: message traffic does not lengthen the wait.
void pauseResponsive(int64_t microseconds);

// Runs work on a thread of its own and returns once it has ended, the window
// handling its messages meanwhile: for computing that would hold the window
// for long and touches nothing a message handler may touch. Without a thread
// to be had, work runs here, the window waiting.
void runOffThread(const std::function<void()>& work);
