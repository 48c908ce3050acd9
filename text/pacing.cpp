#include "text/pacing.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {

MessagePump& installedPump() {
    static MessagePump pump;
    return pump;
}

// The pump runs the window's messages, which belong to the thread that
// installed it; on any other thread a wait is a plain sleep.
std::atomic<std::thread::id> pumpThread;

} // namespace

void setMessagePump(MessagePump pump) {
    installedPump() = std::move(pump);
    pumpThread = std::this_thread::get_id();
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
