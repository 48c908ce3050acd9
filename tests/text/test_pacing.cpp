#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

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

} // namespace
