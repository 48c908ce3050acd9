/*
 * Exercises AccountStore against a real file in a temporary folder: open may succeed on a missing
 * path, append creates the file owner-only, list returns records in append order with one-based
 * record numbers, and findPass returns the first exact-id match. Foreign files, links and empty
 * paths are refused without touching anything, and a change left half-done through sqlite directly
 * is rolled back on the next open. The last test checks accountStorePathFor, which picks the store
 * location from the program kind and the program folder's mode.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temporary_folder.h"
#include "ui/account_store.h"

namespace {

class AccountStoreTest : public ::testing::Test {
protected:
    // Reads the whole store file byte for byte so a test can compare it before and after a failed
    // open.
    std::string fileBytes() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    TemporaryFolder folder{"account-store"};
    // Every test uses the same file name inside its own temporary folder, so tests never see each
    // other's store.
    std::string path = folder.file("use.edb");
};

TEST_F(AccountStoreTest, MissingFileIsEmptyAndCreatedOwnerOnlyOnFirstAppend) {
    AccountStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.list().empty());
    EXPECT_FALSE(store.findPass("10001"));
    // Opening a missing path succeeds yet creates nothing; the file appears only with the first
    // append.
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(store.append("10001", "09C510DF26465AEE2F81E716DF44A3B7"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared, so the check holds whatever the file-type bits are.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AccountStoreTest, KeepsAppendOrderAndFirstRecordAcrossReopen) {
    {
        AccountStore store;
        ASSERT_TRUE(store.open(path));
        store.append("30003", "C");
        store.append("10001", "A");
        store.append("10001", "B"); // never written by the login, but first one wins
        store.append("20002", "D");
    }
    AccountStore store;
    ASSERT_TRUE(store.open(path));
    auto entries = store.list();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, "30003");
    EXPECT_EQ(entries[1].id, "10001");
    // Record numbers are one-based: the fourth append, "20002", has number 4.
    EXPECT_EQ(entries[3].recordNumber, 4);
    EXPECT_EQ(store.findPass("10001"), "A");
    EXPECT_FALSE(store.findPass("1000")); // exact match only
    // A quote-laden id is matched as plain bytes and finds nothing, so the id never becomes part
    // of a query.
    EXPECT_FALSE(store.findPass("10001' OR '1'='1"));

    ASSERT_TRUE(store.clear());
    EXPECT_TRUE(store.list().empty());
    store.append("40004", "E");
    // After clear the numbering restarts, so the next append is record 1 again.
    EXPECT_EQ(store.list().front().recordNumber, 1);
}

TEST_F(AccountStoreTest, BytesOfAnyKindRoundTrip) {
    const std::string gbkId = "\xD6\xD0\x00x"; // zero byte and GBK inside
    AccountStore store;
    ASSERT_TRUE(store.open(path));
    // The length is given explicitly because the literal holds a zero byte, which would otherwise
    // end the string after two bytes.
    store.append(std::string(gbkId.data(), 4), "P");
    EXPECT_EQ(store.list().front().id, std::string(gbkId.data(), 4));
}

TEST_F(AccountStoreTest, FileThatIsNoStoreFailsAndChangesNothing) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "this is not a record file, but it must not be overwritten";
    }
    const std::string before = fileBytes();
    AccountStore store;
    // Once open fails, every later call on the same object fails or returns empty, and the file's
    // bytes stay as they were.
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.append("10001", "A"));
    EXPECT_FALSE(store.clear());
    EXPECT_TRUE(store.list().empty());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(AccountStoreTest, OnlyAPlainFileOfOurOwnKeptToItsOwner) {
    {
        AccountStore store;
        ASSERT_TRUE(store.open(path));
        store.append("10001", "A");
    }
    // A store others could read is narrowed to its owner.
    ::chmod(path.c_str(), 0644);
    {
        AccountStore store;
        // Reopening a store whose mode was widened to 0644 still succeeds and narrows the mode
        // back to 0600.
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.findPass("10001"), "A");
    }
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link in its place is refused, whether it leads to a store or nowhere.
    const std::string link = (folder.path() / "linked.edb").string();
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    AccountStore store;
    EXPECT_FALSE(store.open(link));
    const std::string dangling = (folder.path() / "dangling.edb").string();
    ASSERT_EQ(::symlink((folder.path() / "nothing").c_str(), dangling.c_str()), 0);
    // The same object is reused after the refused link; either open or the first append must fail,
    // and neither may create the link's target.
    EXPECT_FALSE(store.open(dangling) && store.append("10001", "A"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "nothing"));
    EXPECT_FALSE(AccountStore().open(""));
}

TEST_F(AccountStoreTest, StoredAccountsSurviveAWriterThatDies) {
    {
        AccountStore store;
        ASSERT_TRUE(store.open(path));
        store.append("10001", "A");
    }
    // A process dies in the middle of a change: its journal is left behind
    // and the next open rolls the change back.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the file with sqlite directly, deletes every row inside a transaction and
    // forces the changed pages out to the file, which leaves a rollback journal beside it.
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN; DELETE FROM accounts;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA cache_spill=1", nullptr, nullptr, nullptr);
        sqlite3_db_cacheflush(db);
        // _exit ends the child without closing the connection or running the test framework's exit
        // handlers, so the transaction is neither committed nor rolled back.
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    AccountStore store;
    ASSERT_TRUE(store.open(path));
    // The parent's open must find the journal and restore the deleted row.
    EXPECT_EQ(store.findPass("10001"), "A");
}

// use.edb lies beside a program of the build tree or the single file when
// that folder is the player's alone, and in the data folder otherwise: always
// so for an installed program, whose folder may be root's own /usr/bin.
TEST_F(AccountStoreTest, LiesBesideTheProgramOnlyOutsideAnInstall) {
    const std::string program = folder.file("bin");
    const std::string data = folder.file("data");
    std::filesystem::create_directories(program);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Only kind and programFolder are set; the rest of the layout keeps its defaults.
    const auto layoutOf = [&](ProgramKind kind) {
        ProgramLayout layout;
        layout.kind = kind;
        layout.programFolder = program;
        return layout;
    };
    struct Case {
        const char* what;
        ProgramKind kind;
        mode_t mode;
        std::string expected;
    } cases[] = {
        {"build tree", ProgramKind::BuildTree, 0755, program + "/use.edb"},
        {"single file", ProgramKind::SingleFile, 0700, program + "/use.edb"},
        {"installed", ProgramKind::Installed, 0755, data + "/voxa-assistant/use.edb"},
        {"build tree open to others", ProgramKind::BuildTree, 0777,
         data + "/voxa-assistant/use.edb"},
    };
    for (const Case& c : cases) {
        ::chmod(program.c_str(), c.mode);
        EXPECT_EQ(accountStorePathFor(layoutOf(c.kind)), c.expected) << c.what;
    }
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
