#pragma once

#include <exception>
#include <functional>
#include <thread>

// Work run on a thread of its own beside the one that starts it. Waiting for
// it rethrows, on the waiting thread, whatever the work threw, so that an
// exception never ends the program on a thread nobody watches.
class SideThread {
public:
    // Starts the work; throws std::system_error when no thread is to be had
    // (the caller then does the work itself).
    explicit SideThread(std::function<void()> work);
    // Waits for the work if nobody has; what it threw is then dropped.
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // Waits until the work has ended and rethrows what it threw.
    void join();

private:
    std::exception_ptr error_;
    std::thread thread_;
};
