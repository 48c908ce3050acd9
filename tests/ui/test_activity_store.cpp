/*
 * Checks ActivityStore, which keeps per-account activity records in the same file as AccountStore.
 * SetUp always creates that file with one account, since ActivityStore opens only an existing
 * regular file; records are read back newest first with recent(n), and the account rows must
 * survive the appends.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "ui/account_store.h"
#include "ui/activity_store.h"

namespace {

// Builds a successful park record; tests vary time and car to tell records apart and edit the
// other fields as needed.
Activity parked(const std::string& time, const std::string& car) {
    Activity activity;
    activity.time = time;
    activity.command = "park";
    activity.lotOwner = "513139424";
    activity.place = "3";
    activity.car = car;
    activity.money = "0";
    activity.exp = "10";
    activity.succeeded = true;
    activity.outcome = "ok";
    return activity;
}

class ActivityLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        AccountStore accounts;
        ASSERT_TRUE(accounts.open(path));
        ASSERT_TRUE(accounts.append("100001", "09CE0FA1609C8EE1A205E12A9CD44A70"));
    }

    TemporaryFolder folder{"activity-log"};
    std::string path = folder.file("use.edb");
};

TEST_F(ActivityLogTest, KeepsEachAccountsRecordsNewestFirstBesideTheAccounts) {
    {
        ActivityStore log;
        ASSERT_TRUE(log.open(path, "100001"));
        ASSERT_TRUE(log.append(parked("2026-12-13 10:00:00", "2000001")));
        Activity refused = parked("2026-12-13 10:01:00", "2000002");
        refused.succeeded = false;
        refused.money.clear();
        // The bytes are given with an explicit length and must come back unchanged.
        refused.outcome = std::string("\xB8\xC3\xB3\xB5", 4); // GBK bytes stay as they are
        ASSERT_TRUE(log.append(refused));
        ASSERT_TRUE(log.append(parked("2026-12-13 10:02:00", "2000003")));

        ActivityStore other;
        ASSERT_TRUE(other.open(path, "100002"));
        // A record under another account in the same file, which must not appear in the first
        // account's results.
        ASSERT_TRUE(other.append(parked("2026-12-13 10:03:00", "2000009")));
    }

    ActivityStore log;
    ASSERT_TRUE(log.open(path, "100001"));
    // recent(2) returns the two newest records of this account, newest at index 0.
    const std::vector<Activity> latest = log.recent(2);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].car, "2000003");
    EXPECT_EQ(latest[1].car, "2000002");
    EXPECT_FALSE(latest[1].succeeded);
    EXPECT_EQ(latest[1].outcome, std::string("\xB8\xC3\xB3\xB5", 4));
    EXPECT_TRUE(latest[1].money.empty());
    EXPECT_EQ(latest[0].lotOwner, "513139424");
    EXPECT_EQ(latest[0].place, "3");
    EXPECT_EQ(latest[0].exp, "10");
    // Asking for more than exist returns only this account's three records, not the other
    // account's.
    EXPECT_EQ(log.recent(10).size(), 3u);

    AccountStore accounts;
    ASSERT_TRUE(accounts.open(path));
    EXPECT_EQ(accounts.findPass("100001"), "09CE0FA1609C8EE1A205E12A9CD44A70");
}

TEST_F(ActivityLogTest, OpensOnlyAnExistingFileOfTheUsersOwn) {
    const std::string link = folder.file("link.edb");
    std::filesystem::create_symlink(path, link);
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {"", "no store"},
        {folder.file("missing.edb"), "no file yet"},
        {link, "a link"},
        {folder.path().string(), "a folder"},
    };
    for (const Case& c : cases) {
        ActivityStore log;
        // A failed open leaves the object unusable: append fails and recent is empty in each case.
        EXPECT_FALSE(log.open(c.path, "100001")) << c.why;
        EXPECT_FALSE(log.append(parked("2026-12-13 10:00:00", "2000001"))) << c.why;
        EXPECT_TRUE(log.recent(5).empty()) << c.why;
    }
    // The missing path must still be missing, so open never creates a file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.edb")));
}

} // namespace
