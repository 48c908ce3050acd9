#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "ui/account_settings_store.h"
#include "ui/account_store.h"

// The accounts and the settings in "use.edb" while the program writing them
// is killed: every change it finished is there, a change cut short leaves
// nothing half-written, and the file stays sound and writable.

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

// The writer makes the same changes in the same order every time, four per
// step k, so the store's content says exactly which changes went in.
enum Change { kAccount, kOptions, kRow, kShared, kChangesPerStep };

std::string accountOf(int k) {
    return std::to_string(10001 + k);
}

std::string passOf(int k) {
    return std::string(32, static_cast<char>('A' + k % 26));
}

// Several options and a long value in one change, so it spans a few pages.
Options optionsOf(int k) {
    Options options;
    for (int n = 0; n < 6; ++n)
        options.emplace_back("option" + std::to_string(n), std::to_string(k * 10 + n));
    options.emplace_back("note", std::string(3000, static_cast<char>('a' + k % 26)));
    return options;
}

AccountSettingsStore::ListRow rowOf(int k) {
    return {std::to_string(900 + k), "friend" + std::to_string(k)};
}

// One player's options are rewritten at every step: an update in place, whose
// two values must always belong to the same step.
constexpr const char* kSharedPlayer = "10000";

Options sharedOptionsOf(int k) {
    return {{"last", std::to_string(k)},
            {"page", std::string(6000, static_cast<char>('a' + k % 26))}};
}

std::map<std::string, std::string> asMap(const Options& options) {
    return {options.begin(), options.end()};
}

bool makeChange(AccountStore& accounts, AccountSettingsStore& settings, int change) {
    const int k = change / kChangesPerStep;
    switch (change % kChangesPerStep) {
    case kAccount:
        return accounts.append(accountOf(k), passOf(k));
    case kOptions:
        return settings.saveOptions(accountOf(k), optionsOf(k));
    case kRow:
        return settings.addListRow(accountOf(k), "no-ticket", rowOf(k));
    default:
        return settings.saveOptions(kSharedPlayer, sharedOptionsOf(k));
    }
}

// The writer: changes the store until it is killed, writing one byte to
// reportFd after each finished change. A failed change ends it unreported.
[[noreturn]] void writeUntilKilled(const std::string& path, int reportFd) {
    AccountStore accounts;
    AccountSettingsStore settings;
    if (!accounts.open(path) || !settings.open(path))
        ::_exit(1);
    for (int change = 0; change < 100000; ++change) {
        if (!makeChange(accounts, settings, change))
            ::_exit(2);
        if (::write(reportFd, "+", 1) != 1)
            ::_exit(3);
    }
    ::_exit(0);
}

// Waits for the writer's next report; false when it ended or went quiet.
bool awaitReport(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    char report = 0;
    return ::poll(&waiting, 1, 10000) == 1 && ::read(fd, &report, 1) == 1;
}

// Whether the store holds the given change. A change that is there only in
// part fails the test and counts as missing.
class StoredChanges {
public:
    StoredChanges(const AccountStore& accounts, const AccountSettingsStore& settings)
        : accounts_(accounts), settings_(settings), entries_(accounts.list()) {
        const auto shared = settings.options(kSharedPlayer);
        if (shared.empty())
            return;
        const std::string& last = shared.count("last") ? shared.at("last") : std::string();
        std::from_chars(last.data(), last.data() + last.size(), lastShared_);
        EXPECT_EQ(shared, asMap(sharedOptionsOf(lastShared_))) << "a torn rewrite";
    }

    // The writer's changes go in one after another: the count of the first
    // ones found, with no later change found past a missing one.
    int finishedPrefix() const {
        const int bound = (static_cast<int>(entries_.size()) + 2) * kChangesPerStep;
        int prefix = 0;
        while (prefix < bound && holds(prefix))
            ++prefix;
        for (int change = prefix + 1; change < bound; ++change)
            EXPECT_FALSE(holds(change)) << "change " << change << " is there, " << prefix << " not";
        return prefix;
    }

private:
    bool holds(int change) const {
        const int k = change / kChangesPerStep;
        switch (change % kChangesPerStep) {
        case kAccount:
            if (k >= static_cast<int>(entries_.size()))
                return false;
            EXPECT_EQ(entries_[k].id, accountOf(k));
            EXPECT_EQ(accounts_.findPass(accountOf(k)), passOf(k));
            return true;
        case kOptions: {
            const auto options = settings_.options(accountOf(k));
            EXPECT_TRUE(options.empty() || options == asMap(optionsOf(k)))
                << "step " << k << "'s options are there in part";
            return options == asMap(optionsOf(k));
        }
        case kRow: {
            const auto rows = settings_.listRows(accountOf(k), "no-ticket");
            EXPECT_LE(rows.size(), 1u);
            return rows.size() == 1 && rows[0].account == rowOf(k).account &&
                   rows[0].nickname == rowOf(k).nickname;
        }
        default:
            return k <= lastShared_;
        }
    }

    const AccountStore& accounts_;
    const AccountSettingsStore& settings_;
    std::vector<AccountStore::Entry> entries_;
    int lastShared_ = -1;
};

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        verdict.clear();
        const int result = sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &verdict, nullptr);
        if (result != SQLITE_OK)
            verdict = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return verdict;
}

// The writer is killed once it has reported `reported` changes and then for
// `percent` of the time its latest change took (2 ms before any), so the kill
// lands early in, or part-way through, the changes that follow.
struct KillPoint {
    int reported;
    int percent;
};

TEST(StoreFileTest, WriterKilledMidwayLosesNoFinishedChangeAndLeavesTheFileSound) {
    const KillPoint killPoints[] = {
        {0, 50},  // while the file and its first account are made
        {1, 0},   // in the first player's options
        {2, 0},   // in a friend-list row
        {3, 0},   // in the shared player's first options
        {5, 50},  // part-way through a later player's options
        {7, 0},   // in a rewrite of the shared player's options
        {8, 150}, // somewhere past the next account
    };
    for (const KillPoint& point : killPoints) {
        SCOPED_TRACE("killed after " + std::to_string(point.reported) + " changes and " +
                     std::to_string(point.percent) + "%");
        TemporaryFolder folder{"store-kill"};
        const std::string path = folder.file("use.edb");

        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        Clock::time_point lastReport = Clock::now();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            writeUntilKilled(path, reports[1]);
        }
        ::close(reports[1]);
        Clock::duration changeTime = std::chrono::milliseconds(2);
        int reported = 0;
        while (reported < point.reported && awaitReport(reports[0])) {
            ++reported;
            changeTime = Clock::now() - lastReport;
            lastReport = Clock::now();
        }
        ::usleep(static_cast<useconds_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(changeTime).count() *
            point.percent / 100));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(reports[0]);
        ASSERT_EQ(reported, point.reported) << "the writer failed before the kill";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own";

        // The stores open before anything else touches the file, so it is
        // their own open that puts right a change the kill cut short.
        AccountStore accounts;
        ASSERT_TRUE(accounts.open(path));
        AccountSettingsStore settings;
        ASSERT_TRUE(settings.open(path));
        EXPECT_GE(StoredChanges(accounts, settings).finishedPrefix(), reported);
        if (std::filesystem::exists(path)) { // the kill may come before the file
            EXPECT_EQ(integrityOf(path), "ok");
        }

        // And the store goes on taking changes.
        EXPECT_TRUE(accounts.append("99999", "Z"));
        EXPECT_TRUE(settings.saveOptions("99999", {{"a", "1"}}));
        EXPECT_EQ(accounts.findPass("99999"), "Z");
        EXPECT_EQ(settings.options("99999"), asMap({{"a", "1"}}));
    }
}

} // namespace
