/*
 * Tests the SQLite store of per-player options and friend-list rows, both on its own and next to
 * the account store that shares its file. Each test gets a fresh path in a temporary folder. The
 * store opens that path, reads options and rows by exact account, and writes on saveOptions,
 * addListRow and removeListRow. The cases cover reopening, a file the account store made before
 * settings were kept, a file that is not a database, a write-protected file, a missing folder, and
 * two processes writing at once. failure() gives the SQLite code of the change that did not go in.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/file_permissions.h"
#include "tests/support/temporary_folder.h"
#include "ui/account_settings_store.h"
#include "ui/account_store.h"

namespace {

using Row = AccountSettingsStore::ListRow;

class AccountSettingsStoreTest : public ::testing::Test {
protected:
    TemporaryFolder folder{"account-settings"};
    std::string path = folder.file("use.edb");
};

// Keeps only the account of each row, in the order listRows gave them.
std::vector<std::string> accountsOf(const std::vector<Row>& rows) {
    std::vector<std::string> accounts;
    for (const Row& row : rows)
        accounts.push_back(row.account);
    return accounts;
}

TEST_F(AccountSettingsStoreTest, EachPlayerKeepsOwnOptionsAndListsAcrossReopen) {
    {
        AccountSettingsStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(store.options("10001").empty()) << "a missing file holds nothing";
        // The non-ASCII bytes must come back unchanged.
        ASSERT_TRUE(store.saveOptions("10001", {{"a", "1"}, {"words", "\xC4\xE3\xBA\xC3"}}));
        // Saving only a later replaces its value while words stays, so saves merge key by key.
        ASSERT_TRUE(store.saveOptions("10001", {{"a", "0"}}));
        ASSERT_TRUE(store.saveOptions("20002", {{"a", "1"}}));
        store.addListRow("10001", "no-ticket", {"300", "c"});
        store.addListRow("10001", "no-ticket", {"100", "a"});
        store.addListRow("10001", "no-ticket", {"300", "again"}); // already there
        store.addListRow("10001", "no-park", {"200", "b"});
        store.addListRow("20002", "no-ticket", {"400", "d"});
        // After the removal, adding 300 again gives a single row with the new nickname, "back".
        ASSERT_TRUE(store.removeListRow("10001", "no-ticket", "300"));
        store.addListRow("10001", "no-ticket", {"300", "back"});
    }
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "made owner-only on the first change";

    AccountSettingsStore store;
    ASSERT_TRUE(store.open(path));
    const auto options = store.options("10001");
    EXPECT_EQ(options.at("a"), "0");
    EXPECT_EQ(options.at("words"), "\xC4\xE3\xBA\xC3");
    EXPECT_EQ(store.options("20002").at("a"), "1");
    EXPECT_TRUE(store.options("1000").empty()) << "exact account numbers only";
    const auto noTicket = store.listRows("10001", "no-ticket");
    // 300 now follows 100, the order in which the surviving rows went in.
    EXPECT_EQ(accountsOf(noTicket), (std::vector<std::string>{"100", "300"}));
    EXPECT_EQ(noTicket[1].nickname, "back");
    EXPECT_EQ(accountsOf(store.listRows("10001", "no-park")), (std::vector<std::string>{"200"}));
    EXPECT_EQ(accountsOf(store.listRows("20002", "no-ticket")), (std::vector<std::string>{"400"}));
}

TEST_F(AccountSettingsStoreTest, StoreFromBeforeGainsTheTablesAndKeepsItsAccounts) {
    // A file as the account store wrote it before settings were kept.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // One account row is inserted, and findPass must still find it after the settings tables are
    // added.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE accounts (record INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " id BLOB NOT NULL, pass BLOB NOT NULL);"
                           "INSERT INTO accounts (id, pass) VALUES (X'3130303031', X'41')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ::chmod(path.c_str(), 0600);

    AccountSettingsStore settings;
    // Opening must not fail on a file without the settings tables, and the count below checks that
    // they get added.
    ASSERT_TRUE(settings.open(path));
    EXPECT_TRUE(settings.options("10001").empty());
    EXPECT_TRUE(settings.saveOptions("10001", {{"a", "1"}}));

    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int tables = 0;
    // The callback receives the single count row and stores it into tables.
    sqlite3_exec(
        db,
        "SELECT count(*) FROM sqlite_master WHERE name IN ('account_options', 'account_list_rows')",
        [](void* count, int, char** values, char**) {
            *static_cast<int*>(count) = std::stoi(values[0]);
            return 0;
        },
        &tables, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(tables, 2);

    AccountStore accounts;
    ASSERT_TRUE(accounts.open(path));
    EXPECT_EQ(accounts.findPass("10001"), "A");
}

TEST_F(AccountSettingsStoreTest, FileThatIsNoStoreIsLeftAlone) {
    {
        FILE* out = std::fopen(path.c_str(), "w");
        std::fputs("not a store", out);
        std::fclose(out);
        ::chmod(path.c_str(), 0600);
    }
    AccountSettingsStore store;
    EXPECT_FALSE(store.open(path));
    // After a failed open, every change fails too and every read is empty.
    EXPECT_FALSE(store.saveOptions("10001", {{"a", "1"}}));
    EXPECT_FALSE(store.addListRow("10001", "no-ticket", {"1", "x"}));
    EXPECT_TRUE(store.listRows("10001", "no-ticket").empty());
    EXPECT_EQ(store.failure(), SQLITE_NOTADB) << "the change says why it was not kept";
}

TEST_F(AccountSettingsStoreTest, AWriteProtectedFileIsReadAndEveryChangeFailsAsReadOnly) {
    {
        AccountSettingsStore settings;
        ASSERT_TRUE(settings.open(path));
        ASSERT_TRUE(settings.saveOptions("10001", {{"a", "1"}}));
        AccountStore accounts;
        ASSERT_TRUE(accounts.open(path));
        ASSERT_TRUE(accounts.append("10001", "A"));
    }
    ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
    PermissionsBind asAnyUser;

    AccountSettingsStore settings;
    ASSERT_TRUE(settings.open(path));
    // Opening still succeeds and reports read-only. Reads work, and each change fails with
    // SQLITE_READONLY.
    EXPECT_TRUE(settings.readOnly());
    EXPECT_EQ(settings.options("10001").at("a"), "1");
    EXPECT_FALSE(settings.saveOptions("10001", {{"a", "2"}}));
    EXPECT_EQ(settings.failure(), SQLITE_READONLY);
    EXPECT_FALSE(settings.addListRow("10001", "no-ticket", {"1", "x"}));
    EXPECT_FALSE(settings.removeListRow("10001", "no-ticket", "1"));

    // The account store on the same file behaves the same way.
    AccountStore accounts;
    ASSERT_TRUE(accounts.open(path));
    EXPECT_TRUE(accounts.readOnly());
    EXPECT_EQ(accounts.findPass("10001"), "A");
    EXPECT_FALSE(accounts.append("20002", "B"));
    EXPECT_FALSE(accounts.clear());
    EXPECT_EQ(accounts.failure(), SQLITE_READONLY);
}

TEST_F(AccountSettingsStoreTest, AFileThatCannotBeMadeFailsTheFirstChange) {
    AccountSettingsStore settings;
    ASSERT_TRUE(settings.open(folder.file("missing/use.edb"))) << "empty until the first change";
    // The file is only made at the first change, which fails with SQLITE_CANTOPEN because its
    // folder is missing.
    EXPECT_FALSE(settings.saveOptions("10001", {{"a", "1"}}));
    EXPECT_EQ(settings.failure(), SQLITE_CANTOPEN);
    AccountStore accounts;
    ASSERT_TRUE(accounts.open(folder.file("missing/use.edb")));
    EXPECT_FALSE(accounts.append("10001", "A"));
    EXPECT_EQ(accounts.failure(), SQLITE_CANTOPEN);
}

// Two running copies, one player each, write at the same moment: the busy
// time-out lets each change wait for the other's, and none is lost.
TEST_F(AccountSettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kChanges = 40;
    {
        AccountSettingsStore store;
        ASSERT_TRUE(store.open(path));
        // The file is made before forking, so both processes open a store that already exists.
        ASSERT_TRUE(store.saveOptions("first", {{"n", "0"}}));
    }
    auto writeAll = [this](const std::string& player) {
        AccountSettingsStore store;
        bool all = store.open(path);
        for (int k = 0; k < kChanges; ++k) {
            const std::string n = std::to_string(k);
            // The call comes before && all, so every change is still tried after one has failed.
            all = store.saveOptions(player, {{"n", n}, {"option" + n, n}}) && all;
            all = store.addListRow(player, "no-ticket", {n, "friend" + n}) && all;
        }
        return all;
    };
    // writeAll opens its own store after the fork, so the two processes share no database handle.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(writeAll("second") ? 0 : 1);
    const bool parentWrote = writeAll("first");
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(parentWrote);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "every change of the child went in";

    AccountSettingsStore store;
    ASSERT_TRUE(store.open(path));
    for (const char* player : {"first", "second"}) {
        SCOPED_TRACE(player);
        const auto options = store.options(player);
        // 41 keys: n plus option0 to option39. For first, the n saved before the fork is
        // overwritten by the loop.
        EXPECT_EQ(options.size(), static_cast<size_t>(kChanges + 1));
        // n holds the last k written, 39.
        EXPECT_EQ(options.at("n"), std::to_string(kChanges - 1));
        // 40 rows, accounts 0 to 39, none of them lost to the other process.
        EXPECT_EQ(store.listRows(player, "no-ticket").size(), static_cast<size_t>(kChanges));
    }
}

} // namespace
