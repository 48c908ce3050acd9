/*
 * Implements the runtime services over Qt. The constructor makes this object the runtime and hooks
 * up the message pump, its wake-up and fault reporting, and the destructor removes them. Program
 * end runs through exitProgram, which stops sound, runs the at-exit routines and asks the event
 * loop to exit; exiting_ then makes message boxes, modal windows and the message loop return at
 * once. Sound comes from a module loaded on first use, the clock can run at a trial pace, and
 * notifications go over the session D-Bus.
 */
#include "runtime/qt_runtime.h"

#include <cstdio>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "image/faults.h"
#include "runtime/desktop_notification.h"
#include "runtime/program_module.h"
#include "runtime/qt_text.h"
#include "runtime/sound_player.h"
#include "runtime/window.h"
#include "text/memory.h"
#include "text/pacing.h"
#include "text/private_files.h"

namespace {

// Codes outside the Fault values fall through to the general text.
const char* faultText(int code) {
    switch (static_cast<Fault>(code)) {
    case Fault::IndexAboveCount:
        return "数组成员索引超出上限";
    case Fault::IndexBelowOne:
        return "数组成员索引小于 1";
    case Fault::NegativeArraySize:
        return "数组尺寸为负数";
    case Fault::OpenValueNotNumber:
        return "数值不是数字";
    case Fault::OpenValueNotText:
        return "数值不是文本";
    case Fault::ChoiceOutOfRange:
        return "多项选择的索引超出范围";
    case Fault::DllStackChanged:
        return "外部命令破坏了调用栈";
    }
    return "未知错误";
}

} // namespace

QtRuntime::QtRuntime() {
    // The program decides when it ends: its main window's close, or exitProgram.
    QApplication::setQuitOnLastWindowClosed(false);
    keepLargeBuffersApart();
    setRuntime(this);
    setMessagePump([this](int maxWaitMs) { processPendingMessages(maxWaitMs); });
    // Another thread's work that the window waits for ends its wait at once.
    setMessagePumpWake([] {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (QAbstractEventDispatcher* dispatcher =
                    QAbstractEventDispatcher::instance(application->thread()))
                dispatcher->wakeUp();
        }
    });
    setFaultHandler([this](Fault fault) { reportError(static_cast<int>(fault)); });
}

QtRuntime::~QtRuntime() {
    setMessagePump(nullptr);
    setMessagePumpWake(nullptr);
    setFaultHandler(nullptr);
    // The global is cleared only while it still points here, so a runtime installed later is left
    // in place.
    if (&runtime() == this)
        setRuntime(nullptr);
}

void QtRuntime::reportError(int faultCode) {
    const QString text = QString::fromUtf8("运行时错误 %1：%2")
                             .arg(faultCode)
                             .arg(QString::fromUtf8(faultText(faultCode)));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // During shutdown errors go only to standard error; no dialog is shown.
    if (!exiting_)
        QMessageBox::critical(nullptr, QString::fromUtf8("错误"), text);
}

void QtRuntime::exitProgram(int code) {
    // A second call, for instance from an at-exit routine, is ignored, so each routine runs once
    // and the first code stands.
    if (exiting_)
        return;
    exiting_ = true;
    exitCode_ = code;
    stopSound();
    // Latest first; taken out first so that a routine registering another
    // cannot disturb the walk.
    std::vector<std::function<void()>> routines = std::move(atExit_);
    atExit_.clear();
    for (auto routine = routines.rbegin(); routine != routines.rend(); ++routine)
        (*routine)();
    // This makes the running exec return; runMessageLoop then reports exitCode_.
    QCoreApplication::exit(code);
}

int QtRuntime::runMessageLoop() {
    // If the program ended before the loop started, exec would never be told to exit, so it is
    // skipped.
    if (exiting_ || mainClosed_)
        return exitCode_;
    const int code = QApplication::exec();
    return exiting_ ? exitCode_ : code;
}

void QtRuntime::loadWindow(Window& window) {
    // Closing the main window marks it closed for runMessageLoop and ends the loop with the
    // current exit code.
    window.setCloseHook([this] {
        mainClosed_ = true;
        QCoreApplication::exit(exitCode_);
    });
    window.show();
}

void QtRuntime::showModal(Window& window) {
    // Once the program ends no new modal loop may start: it would never return.
    if (exiting_)
        return;
    window.showModal();
}

namespace {

// Waits for a window's first paint and then runs a routine from the message
// loop, once the paint has reached the screen. Goes with the window.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> routine)
        : QObject(window), routine_(std::move(routine)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && routine_) {
            // A zero timer runs the routine after this paint is handled. The window is the
            // context, so the routine is dropped if the window is destroyed first.
            QTimer::singleShot(0, parent(), std::move(routine_));
            routine_ = nullptr;
            // The watch removes itself after the first paint; as a child of the window it also
            // goes with it.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> routine_;
};

} // namespace

void QtRuntime::whenOnScreen(Window& window, std::function<void()> routine) {
    QWidget* widget = window.widget();
    if (!routine || widget == nullptr)
        return;
    // An already exposed window may get no new paint, so its routine is queued directly.
    if (widget->windowHandle() != nullptr && widget->windowHandle()->isExposed())
        QTimer::singleShot(0, widget, std::move(routine));
    else
        new FirstPaintWatch(widget, std::move(routine));
}

void QtRuntime::registerAtExit(std::function<void()> routine) {
    // Empty functions are dropped, so exitProgram can call each one without a check.
    if (routine)
        atExit_.push_back(std::move(routine));
}

void QtRuntime::processPendingMessages(int maxWaitMs) {
    if (maxWaitMs <= 0) {
        // Zero or negative waits only handle the events already pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The timer bounds the wait: it is an event of its own, so the wait ends
    // at the latest when it fires.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWaitMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

MessageAnswer QtRuntime::messageBox(const std::string& text, const std::string& title,
                                    MessageButtons buttons, bool systemModal) {
    const bool yesNo = buttons == MessageButtons::YesNo;
    // The answer when the box closes without a button (Escape or closing the window): No for
    // Yes/No, Ok otherwise.
    const MessageAnswer closed = yesNo ? MessageAnswer::No : MessageAnswer::Ok;
    if (exiting_)
        return closed;
    QMessageBox box(yesNo ? QMessageBox::Question : QMessageBox::Information, toQString(title),
                    toQString(text), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    // Plain text, so any markup in the program's text is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (systemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default:
        return closed;
    }
}

SoundPlayer* QtRuntime::soundPlayer() {
    if (soundLoaded_)
        return sound_.get();
    // Set before the lookup, so a missing module is tried only once and later calls return null.
    soundLoaded_ = true;
    auto create = reinterpret_cast<CreateSoundPlayer>(
        programModuleSymbol(ProgramFile::SoundModule, kCreateSoundPlayerSymbol));
    if (create)
        sound_.reset(create());
    return sound_.get();
}

void QtRuntime::playSound(const std::string& path, bool loop) {
    // Any sound already playing stops first, even when the new path is refused.
    stopSound();
    // Only the program's own sound files play, and only when no other user
    // can have put them there (runtime/program_module.h).
    const std::string folder = programLayout().soundFolder;
    const std::string prefix = folder + "/";
    // With folder /a/sounds, /a/sounds/x.wav passes but /a/soundsX/x.wav does not, because the
    // prefix includes the slash.
    if (folder.empty() || !path.starts_with(prefix)) {
        std::fprintf(stderr,
                     "voxa-assistant: %s is not used: it lies outside the program's folder\n",
                     path.c_str());
        return;
    }
    // The relative part goes through programFilePath, which checks the file and caches its path.
    const std::string file = programFilePath({folder, path.substr(prefix.size())});
    if (file.empty())
        return;
    if (SoundPlayer* player = soundPlayer())
        player->play(file.c_str(), loop);
}

void QtRuntime::stopSound() {
    if (sound_)
        sound_->stop();
}

void QtRuntime::setMinuteLength(int milliseconds) {
    // A zero or negative pace falls back to a real minute, and each call restarts the clock from
    // the current wall time.
    minuteMs_ = milliseconds > 0 ? milliseconds : 60000;
    clockStart_ = QDateTime::currentDateTime();
    sinceClockStart_.start();
}

LocalDateTime QtRuntime::now() {
    QDateTime current = QDateTime::currentDateTime();
    if (minuteMs_ != 60000 && sinceClockStart_.isValid())
        current = clockStart_.addMSecs(sinceClockStart_.elapsed() * 60000 / minuteMs_);
    const QDate date = current.date();
    const QTime time = current.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

bool QtRuntime::windowActive() {
    // True while any of the application's windows has focus.
    return QApplication::activeWindow() != nullptr;
}

void QtRuntime::notify(const std::string& title, const std::string& text) {
    sendDesktopNotification(QDBusConnection::sessionBus(), toQString(title), toQString(text));
}
