#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QElapsedTimer>

#include "image/runtime_services.h"

class SoundPlayer;

// The runtime of the Qt program. Create it after the QApplication: it becomes
// the runtime in use, installs its message pump (text/pacing.h) for the
// responsive pause and the HTTP client, and takes the fault reports
// (image/faults.h); destroying it undoes all three.
class QtRuntime : public RuntimeServices {
public:
    QtRuntime();
    ~QtRuntime() override;
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    void reportError(int faultCode) override;
    void exitProgram(int code) override;
    int runMessageLoop() override;
    void loadWindow(Window& window) override;
    void showModal(Window& window) override;
    void whenOnScreen(Window& window, std::function<void()> routine) override;
    void registerAtExit(std::function<void()> routine) override;
    void processPendingMessages(int maxWaitMs) override;
    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, bool systemModal) override;
    void playSound(const std::string& path, bool loop) override;
    void stopSound() override;
    LocalDateTime now() override;
    void setMinuteLength(int milliseconds) override;
    bool windowActive() override;
    void notify(const std::string& title, const std::string& text) override;

private:
    std::vector<std::function<void()>> atExit_;
    // Loaded with the sound module on first use; null when it cannot be had.
    SoundPlayer* soundPlayer();
    std::unique_ptr<SoundPlayer> sound_;
    bool soundLoaded_ = false;
    // A trial run's clock: the wall's time when the pace was set, and the
    // real time since, counted minuteMs_ to a minute.
    int minuteMs_ = 60000;
    QDateTime clockStart_;
    QElapsedTimer sinceClockStart_;
    bool exiting_ = false;
    bool mainClosed_ = false;
    int exitCode_ = 0;
};
