/*
 * Stands in for the program's runtime during tests. The constructor makes it current with its own
 * message pump and fault handler, and the destructor removes them. Message boxes take answers from
 * a queue. A modal show runs the window's show, then the routines waiting for it, then the hook,
 * and then closes the window. The clock moves only when the test moves it. Exit runs the
 * registered routines once, newest first.
 */
#include "tests/support/scripted_runtime.h"

#include <chrono>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "image/faults.h"
#include "runtime/edit_box.h"
#include "runtime/window.h"
#include "text/encoding.h"
#include "text/pacing.h"

// previous_ is taken before setRuntime so that the destructor can put it back.
ScriptedRuntime::ScriptedRuntime() : previous_(&runtime()) {
    setRuntime(this);
    setMessagePump([this](int maxWaitMs) { processPendingMessages(maxWaitMs); });
    setFaultHandler([this](Fault fault) { reportError(static_cast<int>(fault)); });
}

ScriptedRuntime::~ScriptedRuntime() {
    setMessagePump(nullptr);
    setFaultHandler(nullptr);
    // Restores only while this runtime is still current, so a runtime installed later is not
    // replaced.
    if (&runtime() == this)
        setRuntime(previous_);
}

std::vector<std::string> ScriptedRuntime::messageTextsUtf8() const {
    std::vector<std::string> texts;
    for (const MessageBoxCall& box : boxes_)
        texts.push_back(localToUtf8(box.text));
    return texts;
}

void ScriptedRuntime::typeIntoModal(const std::string& editBoxName, const std::string& text) {
    setModalHook([name = utf8ToLocal(editBoxName), text](Window& window) {
        if (auto* box = window.find<EditBox>(name))
            box->setText(text);
    });
}

void ScriptedRuntime::advanceMinutes(int minutes) {
    using namespace std::chrono;
    const sys_days day =
        year_month_day(year(clock_.year), month(static_cast<unsigned>(clock_.month)),
                       std::chrono::day(static_cast<unsigned>(clock_.day)));
    // Adds the minutes to a seconds count from the start of the day, then splits the sum back into
    // a date and a time. For example, 23:50 on 31 January plus 20 gives 00:10 on 1 February.
    // floor<days> also carries negative minutes back across midnight.
    const sys_seconds at = day + hours(clock_.hour) +
                           std::chrono::minutes(clock_.minute + minutes) + seconds(clock_.second);
    const sys_days newDay = floor<days>(at);
    const year_month_day date(newDay);
    const hh_mm_ss<seconds> time(at - newDay);
    clock_ = {static_cast<int>(date.year()),
              static_cast<int>(static_cast<unsigned>(date.month())),
              static_cast<int>(static_cast<unsigned>(date.day())),
              static_cast<int>(time.hours().count()),
              static_cast<int>(time.minutes().count()),
              static_cast<int>(time.seconds().count())};
}

void ScriptedRuntime::reportError(int faultCode) {
    faults_.push_back(faultCode);
}

// A second call does nothing and keeps the first exit code. The routines are moved out before they
// run, so one that registers another does not change the vector being walked.
void ScriptedRuntime::exitProgram(int code) {
    if (exited_)
        return;
    exited_ = true;
    exitCode_ = code;
    soundPlaying_ = false;
    std::vector<std::function<void()>> routines = std::move(atExit_);
    atExit_.clear();
    for (auto routine = routines.rbegin(); routine != routines.rend(); ++routine)
        (*routine)();
}

int ScriptedRuntime::runMessageLoop() {
    return exitCode_;
}

void ScriptedRuntime::loadWindow(Window& window) {
    show(window);
}

// After exit, no modal is shown or recorded. The hook is copied before the call so that a hook
// calling setModalHook does not destroy the function while it runs.
void ScriptedRuntime::showModal(Window& window) {
    if (exited_)
        return;
    modals_.push_back(window.name());
    show(window);
    if (window.isOpen() && modalHook_) {
        std::function<void(Window&)> hook = modalHook_;
        hook(window);
    }
    window.close();
}

// An open window whose show is not running gets the routine at once; otherwise the routine waits
// in onScreen_ for that window's show to end.
void ScriptedRuntime::whenOnScreen(Window& window, std::function<void()> routine) {
    if (!routine)
        return;
    if (window.isOpen() && !showing_.contains(&window))
        routine();
    else
        onScreen_.emplace_back(&window, std::move(routine));
}

// While a window is in showing_, whenOnScreen calls from its created event are queued. This
// window's routines are collected before any of them runs, so none can change onScreen_ during the
// filtering.
void ScriptedRuntime::show(Window& window) {
    showing_.insert(&window);
    window.show();
    showing_.erase(&window);
    std::vector<std::function<void()>> ready;
    std::erase_if(onScreen_, [&](auto& waiting) {
        if (waiting.first != &window)
            return false;
        ready.push_back(std::move(waiting.second));
        return true;
    });
    for (const std::function<void()>& routine : ready)
        routine();
}

void ScriptedRuntime::registerAtExit(std::function<void()> routine) {
    if (routine)
        atExit_.push_back(std::move(routine));
}

// Without a Qt application it only sleeps. With a positive wait, the single-shot timer makes the
// blocking processEvents return by maxWaitMs.
void ScriptedRuntime::processPendingMessages(int maxWaitMs) {
    ++pumpCalls_;
    if (!QCoreApplication::instance()) {
        if (maxWaitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
        return;
    }
    if (maxWaitMs <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWaitMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// A scripted answer wins over the default, and the answer given is recorded with the call.
MessageAnswer ScriptedRuntime::messageBox(const std::string& text, const std::string& title,
                                          MessageButtons buttons, bool systemModal) {
    MessageAnswer answer = buttons == MessageButtons::YesNo ? defaultYesNo_ : MessageAnswer::Ok;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes_.push_back({text, title, buttons, systemModal, answer});
    return answer;
}

void ScriptedRuntime::playSound(const std::string& path, bool loop) {
    sounds_.push_back({path, loop});
    soundPlaying_ = true;
}

void ScriptedRuntime::stopSound() {
    soundPlaying_ = false;
}
