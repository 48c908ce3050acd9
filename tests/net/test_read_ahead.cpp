#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

#include "net/read_ahead.h"
#include "tests/support/web_server.h"

namespace {

// Pages whose requests are answered in companies of `company`: each waits
// until that many have arrived (up to a deadline, so that a reader that never
// sends them all fails rather than hangs), with a count of how many were being
// answered at once.
class PageServer {
public:
    explicit PageServer(int company = 1) : company_(company) {
        web_.server().Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res);
        });
        web_.start();
    }

    std::string url(size_t n) const { return web_.url("/page?n=" + std::to_string(n)); }
    int highest() const { return highest_; }
    std::vector<std::string> served() const {
        std::lock_guard lock(lock_);
        return served_;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        const int now = ++current_;
        int seen = highest_.load();
        while (now > seen && !highest_.compare_exchange_weak(seen, now)) {
        }
        {
            std::unique_lock lock(lock_);
            const int companyEnd = (arrived_ / company_ + 1) * company_;
            ++arrived_;
            met_.notify_all();
            met_.wait_for(lock, std::chrono::seconds(10), [&] { return arrived_ >= companyEnd; });
            served_.push_back(req.get_param_value("n"));
        }
        --current_;
        res.set_content("page " + req.get_param_value("n"), "text/plain");
    }

    const int company_;
    std::atomic<int> current_{0};
    std::atomic<int> highest_{0};
    mutable std::mutex lock_;
    std::condition_variable met_;
    int arrived_ = 0;
    std::vector<std::string> served_;
    // Last, so that it stops serving before what its handlers use goes.
    WebServer web_;
};

TEST(HttpReadAhead, HandsOutPagesInOrderWithUpToDepthUnderWay) {
    for (int depth : {1, 4}) {
        // Twelve pages come in companies of `depth`: the reader must have that
        // many under way for any of them to be answered.
        PageServer pages(depth);
        HttpReadAhead ahead(12, depth, [&](size_t n) { return pages.url(n); });
        for (size_t n = 0; n < 12; ++n)
            EXPECT_EQ(ahead.take(n, pages.url(n)), "page " + std::to_string(n)) << depth;
        EXPECT_EQ(pages.highest(), depth);
        EXPECT_EQ(pages.served().size(), 12u) << "every page fetched once";
    }
}

// What the reader asks for at each position wins over what was read ahead.
TEST(HttpReadAhead, ReaderDecidesAtEachPosition) {
    PageServer pages;
    HttpReadAhead ahead(8, 4, [&](size_t n) { return n == 2 ? std::string() : pages.url(n); });
    EXPECT_EQ(ahead.take(0, pages.url(0)), "page 0");
    // Position 1 is passed over; position 2 needed no page when read ahead.
    EXPECT_EQ(ahead.take(2, pages.url(2)), "page 2");
    // The sequence changed: position 3 now needs another page.
    EXPECT_EQ(ahead.take(3, pages.url(30)), "page 30");
    EXPECT_EQ(ahead.take(7, pages.url(7)), "page 7");
    std::vector<std::string> served = pages.served();
    EXPECT_EQ(std::count(served.begin(), served.end(), "2"), 1);
    EXPECT_EQ(std::count(served.begin(), served.end(), "30"), 1);
}

} // namespace
