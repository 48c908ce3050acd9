#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite file "use.edb" that the account store and the per-account
// settings share. Its rules are the account store's: a plain file of the
// user's own, readable by its owner only, never opened through a link, and a
// little patience with a second running copy of the program that is writing.

// How long a change waits for another copy's change to end.
inline constexpr int kStoreBusyTimeoutMs = 5000;

// Whether anything (a link included) lies at path.
bool storeFileExists(const std::string& path);

// Opens the store file at path and makes sure `schema` (the caller's tables)
// stands in it; with `create`, a missing file is first made owner-only. Null
// when the file is missing (without `create`), is no SQLite file, is a link or
// another user's, or the schema cannot be made, with the SQLite result code
// of the cause in `failure` when given; a file others may read is narrowed to
// 0600. Every change is written through before it counts as done. A file the
// user may not write opens for reading (sqlite3_db_readonly tells).
sqlite3* openStoreFile(const std::string& path, bool create, const char* schema,
                       int* failure = nullptr);

// One store's connection to the store file, with the open and close that the
// stores share. Closed on destruction.
class StoreConnection {
public:
    // schema: the store's tables, made when the file is opened.
    explicit StoreConnection(const char* schema) : schema_(schema) {}
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    // Opens the store at path: an existing file at once; a missing one, with
    // `missingIsEmpty`, counts as an open, empty store whose file the first
    // change makes (writable()). False, and closed, on an empty path or a file
    // that openStoreFile refuses.
    bool open(const std::string& path, bool missingIsEmpty);
    void close();
    bool isOpen() const { return opened_; }
    // Whether the file is open for reading only (the user may not write it):
    // no change can be kept.
    bool readOnly() const { return readOnly_; }
    // Whether the store is open with its file and may be changed, making the
    // file where it is still missing.
    bool writable();
    // The connection; null while the file is missing or the store closed.
    sqlite3* db() const { return db_; }

    // Why the latest open or change failed, as a SQLite result code
    // (SQLITE_READONLY for a file open for reading only); SQLITE_OK after
    // none.
    int failure() const { return failure_; }
    // Takes the connection's latest error for failure() and returns false, so
    // that a change ends with `return store.fail();`.
    bool fail();

private:
    const char* schema_;
    std::string path_;
    sqlite3* db_ = nullptr;
    bool opened_ = false;
    bool readOnly_ = false;
    int failure_ = 0;
};

// Runs SQL without results; false on any failure (or without a file).
bool storeExec(sqlite3* db, const char* sql);

// One prepared statement; texts are bound and read as bytes.
class StoreStatement {
public:
    StoreStatement(sqlite3* db, const char* sql);
    ~StoreStatement();
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    void bind(int index, std::string_view bytes);
    void bindNumber(int index, int64_t value);
    // SQLITE_ROW, SQLITE_DONE or an error; SQLITE_MISUSE when not valid.
    int step();
    std::string column(int index) const;
    int64_t columnNumber(int index) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};
