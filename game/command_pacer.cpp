/*
 * The default pacer reads a steady clock in milliseconds, waits through pauseResponsive and draws
 * each gap from one random generator. awaitTurn stamps the time each command goes out, so that the
 * next command can wait out its gap from that stamp.
 */
#include "game/command_pacer.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

#include "text/pacing.h"

CommandPacer::CommandPacer()
    : CommandPacer(
          [] {
              return std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](int64_t ms) { pauseResponsive(ms * 1000); },
          [](int64_t lo, int64_t hi) {
              // Seeded once from the system's random device on first use, then shared by every
              // later draw of the default pacers.
              static std::mt19937_64 generator{std::random_device{}()};
              return std::uniform_int_distribution<int64_t>(lo, hi)(generator);
          }) {}

CommandPacer::CommandPacer(Clock clock, Wait wait, Draw draw)
    : clock_(std::move(clock)), wait_(std::move(wait)), draw_(std::move(draw)) {}

void CommandPacer::setGap(CommandGap gap) {
    // Example: {500, 200} becomes {500, 500}, and {-100, 50} becomes {0, 50}.
    gap.minMs = std::max(gap.minMs, 0);
    gap.maxMs = std::max(gap.maxMs, gap.minMs);
    gap_ = gap;
}

void CommandPacer::awaitTurn() {
    // The first command, and every command while maxMs is 0, goes at once.
    if (gap_.maxMs > 0 && lastCommand_) {
        const int64_t gap = draw_(gap_.minMs, gap_.maxMs);
        // The wait lets handlers run; one of them may send a command of its
        // own, which moves the mark on.
        for (int64_t left = *lastCommand_ + gap - clock_(); left > 0;
             left = *lastCommand_ + gap - clock_())
            wait_(left);
    }
    // Stamped after the wait, so the next gap counts from when this command actually goes out.
    lastCommand_ = clock_();
}

CommandPacer& commandPacer() {
    static CommandPacer pacer;
    return pacer;
}
