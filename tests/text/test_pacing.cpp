#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

#include "text/pacing.h"

namespace {

using Clock = std::chrono::steady_clock;

class PacingTest : public ::testing::Test {
protected:
    void TearDown() override { setMessagePump(nullptr); }
};

TEST_F(PacingTest, ZeroWaitRunsThePumpOnceAndReturns) {
    int calls = 0;
    setMessagePump([&](int maxWaitMs) {
        EXPECT_EQ(maxWaitMs, 0);
        ++calls;
    });
    pauseResponsive(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(PacingTest, BusyPumpDoesNotLengthenTheWait) {
    // A pump that returns at once, as a stream of mouse moves would make it.
    int calls = 0;
    setMessagePump([&](int) { ++calls; });
    auto start = Clock::now();
    pauseResponsive(50'000);
    auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(50));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
    EXPECT_GT(calls, 1);
}

TEST_F(PacingTest, HandlerRunInsideThePauseFinishesBeforeItEnds) {
    bool buttonHandled = false;
    int calls = 0;
    setMessagePump([&](int maxWaitMs) {
        if (++calls == 2)
            buttonHandled = true; // a click delivered during the wait
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(maxWaitMs, 5)));
    });
    pauseResponsive(20'000);
    EXPECT_TRUE(buttonHandled);
}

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
