#include "text/pacing.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "text/side_thread.h"

namespace {

MessagePump& installedPump() {
    static MessagePump pump;
    return pump;
}

std::function<void()>& installedWake() {
    static std::function<void()> wake;
    return wake;
}

// The pump runs the window's messages, which belong to the thread that
// installed it; on any other thread a wait is a plain sleep.
std::atomic<std::thread::id> pumpThread;

} // namespace

void setMessagePump(MessagePump pump) {
    installedPump() = std::move(pump);
    pumpThread = std::this_thread::get_id();
}

void setMessagePumpWake(std::function<void()> wake) {
    installedWake() = std::move(wake);
}

void pumpMessages(int maxWaitMs) {
    if (pumpThread.load() != std::this_thread::get_id()) {
        if (maxWaitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
        return;
    }
    // Copy, so that a pump replaced from inside a handler stays valid while it runs.
    MessagePump pump = installedPump();
    if (pump)
        pump(maxWaitMs);
    else if (maxWaitMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
}

void pauseResponsive(int64_t microseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::microseconds(microseconds > 0 ? microseconds : 0);
    // A wait of zero still lets the pending messages run once.
    do {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pumpMessages(static_cast<int>(left > 0 ? left : 0));
    } while (Clock::now() < deadline);
}

void runOffThread(const std::function<void()>& work) {
    std::atomic<bool> done = false;
    // Copied on this thread: the worker must not read the installed one
    // while a handler may replace it.
    const std::function<void()> wake = installedWake();
    auto finish = [&] {
        done = true;
        if (wake)
            wake();
    };
    std::optional<SideThread> worker;
    try {
        worker.emplace([&] {
            try {
                work();
            } catch (...) {
                finish();
                throw;
            }
            finish();
        });
    } catch (const std::system_error&) {
        work();
        return;
    }
    // The wake ends a wait at once; the bound only covers a pump without one.
    constexpr int kLongestWaitMs = 20;
    while (!done)
        pumpMessages(kLongestWaitMs);
    worker->join();
}
