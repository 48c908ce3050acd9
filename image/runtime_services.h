#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the program needs of the runtime that executes it: faults, the message
// loop and pump, windows, message boxes, sound and the clock. The program
// reaches its runtime only through this interface, so that the tests can run
// every operation with a scripted runtime and the program runs with the Qt one.
// Every text is GBK.

// A window as the runtime knows it: an opaque handle whose type the runtime
// defines. The contract only hands it back by reference and never looks inside.
class Window;

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// A local date and time, as the clock shows it.
struct LocalDateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

class RuntimeServices {
public:
    virtual ~RuntimeServices() = default;

    // Reports a run-time fault (a Fault code, image/faults.h) to the player.
    // A runtime also installs itself as the fault handler, so reportFault
    // reaches it.
    virtual void reportError(int faultCode) = 0;

    // Ends the program: runs the routines registered with registerAtExit (latest
    // first, once) and leaves every running message loop, so that
    // runMessageLoop returns `code`. Returns to its caller; a second call does
    // nothing.
    virtual void exitProgram(int code) = 0;

    // Runs the window messages until the program ends (the main window closes
    // or exitProgram); returns the exit code.
    virtual int runMessageLoop() = 0;

    // Shows the program's main window (its created event runs); closing it
    // ends the message loop.
    virtual void loadWindow(Window& window) = 0;

    // Shows a window modally: returns when it has been closed.
    virtual void showModal(Window& window) = 0;

    // Runs routine once the window is on the screen and drawn, from the
    // message loop; a window never drawn never runs it.
    virtual void whenOnScreen(Window& window, std::function<void()> routine) = 0;

    // A routine to run once when the program ends.
    virtual void registerAtExit(std::function<void()> routine) = 0;

    // Lets the window process its pending messages, waiting up to maxWaitMs
    // for one when none is pending; never blocks longer than that.
    virtual void processPendingMessages(int maxWaitMs) = 0;

    // A message box with the given buttons; a system-modal box stays above
    // every window. Returns the button chosen (a box closed without a choice
    // answers Ok, or No for Yes/No).
    virtual MessageAnswer messageBox(const std::string& text, const std::string& title,
                                     MessageButtons buttons, bool systemModal) = 0;

    // Plays a sound file (a file-system path) once or looping until
    // stopSound; a new sound replaces the one playing. A missing or unreadable
    // file plays nothing, and so does one outside the program's own private
    // folders, which another user could have placed.
    virtual void playSound(const std::string& path, bool loop) = 0;
    virtual void stopSound() = 0;

    // The current local date and time.
    virtual LocalDateTime now() = 0;

    // How long a minute of now() lasts, in real milliseconds: 60000 as on
    // the wall, less for trial runs that cover days in minutes (the clock
    // then starts at the present and runs faster from there). Runtimes
    // whose clock is set by hand ignore it.
    virtual void setMinuteLength(int /*milliseconds*/) {}

    // Whether one of the program's windows is the active one: the player is
    // looking at the program. Runtimes without windows of their own say yes.
    virtual bool windowActive() { return true; }

    // A desktop notification; nothing where no notification service runs.
    virtual void notify(const std::string& /*title*/, const std::string& /*text*/) {}
};

// A date and time as a count of minutes from 1970-01-01 00:00 of the same
// clock: later times give larger counts, and a day has 1440 of them.
int64_t minuteNumber(const LocalDateTime& time);

// The runtime in use. Until one is set, a quiet stand-in answers: message
// boxes answer Ok (No for Yes/No), nothing is shown or played, the clock is
// the system's.
RuntimeServices& runtime();

// Sets the runtime in use (nullptr: back to the stand-in). The caller keeps
// ownership.
void setRuntime(RuntimeServices* services);

// A message box with an OK button, the common case.
void showMessage(const std::string& text, const std::string& title);

// A Yes/No question; true for Yes.
bool askYesNo(const std::string& text, const std::string& title);
