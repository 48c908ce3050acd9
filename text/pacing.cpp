#include "text/pacing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <malloc.h>
#include <random>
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

void trimWorkingSet() {
    malloc_trim(0);
}

CommandPacer::CommandPacer()
    : CommandPacer(
          [] {
              return std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](int64_t ms) { pauseResponsive(ms * 1000); },
          [](int64_t lo, int64_t hi) {
              static std::mt19937_64 generator{std::random_device{}()};
              return std::uniform_int_distribution<int64_t>(lo, hi)(generator);
          }) {}

CommandPacer::CommandPacer(Clock clock, Wait wait, Draw draw)
    : clock_(std::move(clock)), wait_(std::move(wait)), draw_(std::move(draw)) {}

void CommandPacer::setGap(CommandGap gap) {
    gap.minMs = std::max(gap.minMs, 0);
    gap.maxMs = std::max(gap.maxMs, gap.minMs);
    gap_ = gap;
}

void CommandPacer::awaitTurn() {
    if (gap_.maxMs > 0 && lastCommand_) {
        const int64_t gap = draw_(gap_.minMs, gap_.maxMs);
        // The wait lets handlers run; one of them may send a command of its
        // own, which moves the mark on.
        for (int64_t left = *lastCommand_ + gap - clock_(); left > 0;
             left = *lastCommand_ + gap - clock_())
            wait_(left);
    }
    lastCommand_ = clock_();
}

CommandPacer& commandPacer() {
    static CommandPacer pacer;
    return pacer;
}
