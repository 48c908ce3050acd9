#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "game/command_pacer.h"

namespace {

// A pacer on a scripted clock: waiting moves the clock on, and every
// command's moment is noted.
class ScriptedPacer {
public:
    explicit ScriptedPacer(CommandGap gap) { pacer.setGap(gap); }

    // A command goes out `workMs` after the previous one began.
    void command(int64_t workMs = 0) {
        now += workMs;
        pacer.awaitTurn();
        sent.push_back(now);
    }
    std::vector<int64_t> gaps() const {
        std::vector<int64_t> result;
        for (size_t k = 1; k < sent.size(); ++k)
            result.push_back(sent[k] - sent[k - 1]);
        return result;
    }

    int64_t now = 1000;
    int waits = 0;
    std::vector<int64_t> sent;
    std::function<void()> duringWait; // a handler that runs inside a wait
    // Draws alternate between both ends of the range.
    bool high = false;
    CommandPacer pacer{[this] { return now; },
                       [this](int64_t ms) {
                           ++waits;
                           if (auto handler = std::exchange(duringWait, nullptr))
                               handler();
                           now += ms;
                       },
                       [this](int64_t lo, int64_t hi) { return (high = !high) ? hi : lo; }};
};

TEST(CommandPacing, KeepsTheDrawnGapBetweenCommands) {
    ScriptedPacer paced({300, 700});
    paced.command();
    paced.command();     // at once: waits the high end
    paced.command(100);  // 100 ms of work: waits the rest of the low end
    paced.command(5000); // long after: goes at once
    paced.command(650);  // longer than the low end drawn: at once
    EXPECT_EQ(paced.gaps(), (std::vector<int64_t>{700, 300, 5000, 650}));
}

TEST(CommandPacing, ZeroSwitchesItOff) {
    ScriptedPacer paced({0, 0});
    for (int k = 0; k < 5; ++k)
        paced.command();
    EXPECT_EQ(paced.gaps(), (std::vector<int64_t>(4, 0)));
    EXPECT_EQ(paced.waits, 0);
    paced.pacer.setGap({500, 100}); // the upper end below the lower: the lower end
    EXPECT_EQ(paced.pacer.gap().maxMs, 500);
}

TEST(CommandPacing, CommandSentDuringAWaitPushesTheWaitingOneBack) {
    ScriptedPacer paced({400, 400});
    paced.command();
    // While the second command waits, a timer's handler sends one of its own.
    paced.duringWait = [&] { paced.command(); };
    paced.command();
    ASSERT_EQ(paced.sent.size(), 3u);
    EXPECT_EQ(paced.gaps(), (std::vector<int64_t>{400, 400}));
}

} // namespace
