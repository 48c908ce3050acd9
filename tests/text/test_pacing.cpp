#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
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

// Work run off the thread returns only once it is done, the pump running
// meanwhile; the wake ends the pump's wait as soon as the work is done.
TEST_F(PacingTest, WorkOffTheThreadRunsWhileThePumpDoes) {
    std::atomic<bool> woken = false;
    std::atomic<int> calls = 0;
    setMessagePump([&](int maxWaitMs) {
        ++calls;
        const auto until = Clock::now() + std::chrono::milliseconds(maxWaitMs);
        while (!woken && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        woken = false;
    });
    setMessagePumpWake([&] { woken = true; });
    std::thread::id worker;
    bool done = false;
    const auto start = Clock::now();
    runOffThread([&] {
        worker = std::this_thread::get_id();
        // Long enough for the pump to run meanwhile.
        while (calls < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = true;
    });
    EXPECT_TRUE(done);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_GE(calls, 2);
    // Without the wake the last wait would run its whole bound each time.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    setMessagePumpWake(nullptr);
}

// What the work throws comes out of runOffThread as if it had run here, and
// the wait for it still ends.
TEST_F(PacingTest, WorkOffTheThreadThatThrowsThrowsHere) {
    setMessagePump([](int maxWaitMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(maxWaitMs, 2)));
    });
    EXPECT_THROW(runOffThread([] { throw std::runtime_error("no room"); }), std::runtime_error);
}

} // namespace
