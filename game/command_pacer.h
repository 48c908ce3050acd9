#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Keeps a gap between the game commands that change something (parking,
// tickets, reports, buying, exchanging, messages), so that a long automatic
// run does not hammer the game: each command waits, with the window live,
// until a gap drawn afresh between minMs and maxMs has passed since the
// previous one went out. A gap of 0 switches the pacing off.
struct CommandGap {
    int minMs = 300;
    int maxMs = 700;
};

class CommandPacer {
public:
    // Milliseconds of a steady clock.
    using Clock = std::function<int64_t()>;
    // Waits the given milliseconds.
    using Wait = std::function<void(int64_t ms)>;
    // A number from lo to hi, both included.
    using Draw = std::function<int64_t(int64_t lo, int64_t hi)>;

    // The program's own: the steady clock, pauseResponsive and a random draw.
    CommandPacer();
    CommandPacer(Clock clock, Wait wait, Draw draw);

    // A gap with maxMs below minMs is taken as minMs.
    void setGap(CommandGap gap);
    CommandGap gap() const { return gap_; }

    // Returns when the command may go out, and counts it as gone out. A
    // command that another one overtook while waiting (a handler run during
    // the wait) waits its gap again after that one.
    void awaitTurn();

private:
    Clock clock_;
    Wait wait_;
    Draw draw_;
    CommandGap gap_;
    std::optional<int64_t> lastCommand_;
};

// The pacer of the game's commands.
CommandPacer& commandPacer();
