#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/read_ahead.h"
#include "tests/support/web_server.h"

namespace {

// Pages that take a while to answer, with a count of how many were being
// answered at once.
class SlowPages {
public:
    SlowPages() {
        web_.server().Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
            const int now = ++current_;
            int seen = highest_.load();
            while (now > seen && !highest_.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            {
                std::lock_guard lock(lock_);
                served_.push_back(req.get_param_value("n"));
            }
            --current_;
            res.set_content("page " + req.get_param_value("n"), "text/plain");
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
    WebServer web_;
    std::atomic<int> current_{0};
    std::atomic<int> highest_{0};
    mutable std::mutex lock_;
    std::vector<std::string> served_;
};

TEST(HttpReadAhead, HandsOutPagesInOrderWithUpToDepthUnderWay) {
    for (int depth : {1, 4}) {
        SlowPages pages;
        HttpReadAhead ahead(12, depth, [&](size_t n) { return pages.url(n); });
        for (size_t n = 0; n < 12; ++n)
            EXPECT_EQ(ahead.take(n, pages.url(n)), "page " + std::to_string(n)) << depth;
        EXPECT_EQ(pages.highest(), depth);
        EXPECT_EQ(pages.served().size(), 12u) << "every page fetched once";
    }
}

// What the reader asks for at each position wins over what was read ahead.
TEST(HttpReadAhead, ReaderDecidesAtEachPosition) {
    SlowPages pages;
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
