#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "image/runtime_services.h"

// A runtime for tests: it records every message box and answers it from a
// script, runs a callback in place of a modal window's wait, keeps a clock the
// test sets, and records sounds, faults and the exit. Creating it makes it the
// runtime in use and installs its message pump (text/pacing.h) and fault
// handler (image/faults.h); destroying it restores the previous runtime and
// removes the pump and the handler.
//
// Modal windows: the window's created event runs, then what waits for the
// window to be on the screen, then the modal hook (which may fill controls and
// close the window); a window still open after the hook is closed, so a modal
// show never waits.
class ScriptedRuntime : public RuntimeServices {
public:
    struct MessageBoxCall {
        std::string text;
        std::string title;
        MessageButtons buttons = MessageButtons::Ok;
        bool systemModal = false;
        MessageAnswer answer = MessageAnswer::Ok;
    };

    struct SoundCall {
        std::string path;
        bool loop = false;
    };

    ScriptedRuntime();
    ~ScriptedRuntime() override;
    ScriptedRuntime(const ScriptedRuntime&) = delete;
    ScriptedRuntime& operator=(const ScriptedRuntime&) = delete;

    // Answers for the coming message boxes, in order. When the script is
    // empty, OK boxes answer Ok and Yes/No boxes the default below.
    void answerNext(MessageAnswer answer) { answers_.push_back(answer); }
    void setDefaultYesNoAnswer(MessageAnswer answer) { defaultYesNo_ = answer; }
    const std::vector<MessageBoxCall>& messageBoxes() const { return boxes_; }
    // Texts of the boxes shown so far, as UTF-8, for readable expectations.
    std::vector<std::string> messageTextsUtf8() const;
    void clearMessageBoxes() { boxes_.clear(); }

    // Runs for every modal window shown, after its created event.
    void setModalHook(std::function<void(Window&)> hook) { modalHook_ = std::move(hook); }
    // A hook that types `text` (GBK) into the edit box `editBoxName` (as
    // written in the source, UTF-8) of the next modal windows.
    void typeIntoModal(const std::string& editBoxName, const std::string& text);
    // Names of the modal windows shown so far.
    const std::vector<std::string>& modalWindows() const { return modals_; }

    void setClock(const LocalDateTime& time) { clock_ = time; }
    // Moves the clock on by whole minutes (across hours and days).
    void advanceMinutes(int minutes);

    // Faults reported, through reportError or image/faults.h's reportFault.
    const std::vector<int>& faults() const { return faults_; }
    const std::vector<SoundCall>& sounds() const { return sounds_; }
    bool soundPlaying() const { return soundPlaying_; }
    bool exited() const { return exited_; }
    int exitCode() const { return exitCode_; }
    int pumpCalls() const { return pumpCalls_; }

    void reportError(int faultCode) override;
    void exitProgram(int code) override;
    int runMessageLoop() override;
    void loadWindow(Window& window) override;
    void showModal(Window& window) override;
    // A window is on the screen once it is shown: the routine runs after its
    // created event, or at once for a window already shown.
    void whenOnScreen(Window& window, std::function<void()> routine) override;
    void registerAtExit(std::function<void()> routine) override;
    // Runs the Qt events (when there is an application), waiting up to
    // maxWaitMs for one as the Qt runtime does; counts the calls.
    void processPendingMessages(int maxWaitMs) override;
    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, bool systemModal) override;
    void playSound(const std::string& path, bool loop) override;
    void stopSound() override;
    LocalDateTime now() override { return clock_; }

private:
    void show(Window& window);

    RuntimeServices* previous_;
    std::deque<MessageAnswer> answers_;
    MessageAnswer defaultYesNo_ = MessageAnswer::Yes;
    std::vector<MessageBoxCall> boxes_;
    std::function<void(Window&)> modalHook_;
    std::vector<std::string> modals_;
    // Windows whose show is running, and what waits for a window's show to end.
    std::set<Window*> showing_;
    std::vector<std::pair<Window*, std::function<void()>>> onScreen_;
    LocalDateTime clock_{2026, 1, 1, 12, 0, 0};
    std::vector<int> faults_;
    std::vector<SoundCall> sounds_;
    bool soundPlaying_ = false;
    std::vector<std::function<void()>> atExit_;
    bool exited_ = false;
    int exitCode_ = 0;
    int pumpCalls_ = 0;
};
