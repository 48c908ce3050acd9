/*
 * Picks the runtime every call reaches. An installed pointer is kept in a function-local static
 * slot, and a QuietRuntime answers while that slot is null. setRuntime only swaps the pointer. The
 * helpers below all go through runtime(), so they follow whichever runtime is installed when they
 * are called.
 */
#include "image/runtime_services.h"

#include <chrono>
#include <ctime>

namespace {

// Answers for code that runs without a runtime, such as a protocol test.
class QuietRuntime : public RuntimeServices {
public:
    void reportError(int) override {}
    // Only the first exit code is kept; runMessageLoop returns it at once, or 0 when no exit came.
    void exitProgram(int code) override {
        if (exited_)
            return;
        exited_ = true;
        code_ = code;
    }
    int runMessageLoop() override { return code_; }
    void loadWindow(Window&) override {}
    void showModal(Window&) override {}
    void whenOnScreen(Window&, std::function<void()>) override {}
    void registerAtExit(std::function<void()>) override {}
    void processPendingMessages(int) override {}
    MessageAnswer messageBox(const std::string&, const std::string&, MessageButtons buttons,
                             bool) override {
        // Yes/No answers No and everything else Ok, as for a box closed without a choice.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    void playSound(const std::string&, bool) override {}
    void stopSound() override {}
    LocalDateTime now() override {
        std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&t, &local);
        // tm_year counts from 1900 and tm_mon from 0, hence the additions.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }

private:
    bool exited_ = false;
    int code_ = 0;
};

RuntimeServices*& installed() {
    static RuntimeServices* services = nullptr;
    return services;
}

} // namespace

int64_t minuteNumber(const LocalDateTime& time) {
    using namespace std::chrono;
    // Whole days since 1970-01-01, with seconds dropped: 1970-01-02 01:30 gives 1*1440 + 60 + 30 =
    // 1530.
    const sys_days day = year_month_day(year(time.year), month(static_cast<unsigned>(time.month)),
                                        std::chrono::day(static_cast<unsigned>(time.day)));
    return day.time_since_epoch().count() * 1440 + time.hour * 60 + time.minute;
}

RuntimeServices& runtime() {
    static QuietRuntime quiet;
    RuntimeServices* services = installed();
    return services ? *services : quiet;
}

void setRuntime(RuntimeServices* services) {
    installed() = services;
}

void showMessage(const std::string& text, const std::string& title) {
    runtime().messageBox(text, title, MessageButtons::Ok, false);
}

bool askYesNo(const std::string& text, const std::string& title) {
    return runtime().messageBox(text, title, MessageButtons::YesNo, false) == MessageAnswer::Yes;
}
