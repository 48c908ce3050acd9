/*
 * Opens the shared SQLite store file under owner-only rules and wraps its connection and
 * statements. openStoreFile can create the file, checks it with ownFile, opens it without
 * following links, asks for full synchronous writes and runs the caller's schema. StoreConnection
 * calls it either at once or, for a missing file that counts as an empty store, only when
 * writable() first needs the file. Every refused open or failed change leaves a SQLite result code
 * in failure_. storeExec and StoreStatement then work on the handle that db() gives out.
 */
#include "ui/store_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The digests in the store sign in like passwords: use only a plain file of
// our own, and keep it to its owner.
bool ownFile(const std::string& path) {
    struct stat st;
    // lstat judges a link as itself, so a link at the path fails the regular-file test and is
    // refused.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Any group or other bit is narrowed away: mode 0644 gives 0644 & 077 = 044, so chmod sets
    // 0600, and a failed chmod refuses the file.
    return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0600) == 0;
}

} // namespace

bool storeFileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

sqlite3* openStoreFile(const std::string& path, bool create, const char* schema, int* failure) {
    int ignored = SQLITE_OK;
    // cause is the caller's slot or a local one, so later steps write it without null checks; it
    // starts as SQLITE_CANTOPEN for the early returns.
    int& cause = failure ? *failure : ignored;
    cause = SQLITE_CANTOPEN;
    if (path.empty())
        return nullptr;
    if (create) {
        // The file is made here, owner-only, before SQLite sees it; SQLite
        // gives its journal the same mode.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        // With O_EXCL an existing file gives EEXIST and is left untouched; it then goes through
        // the same checks as a file made here.
        if (fd < 0 && errno != EEXIST) {
            cause = errno == EROFS || errno == EACCES ? SQLITE_READONLY
                    : errno == ENOSPC                 ? SQLITE_FULL
                                                      : SQLITE_CANTOPEN;
            return nullptr;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (!ownFile(path)) {
        cause = SQLITE_PERM;
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (int opened = sqlite3_open_v2(path.c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        opened != SQLITE_OK) {
        cause = opened;
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kStoreBusyTimeoutMs);
    if (!storeExec(db, "PRAGMA synchronous=FULL") || !storeExec(db, schema)) {
        cause = sqlite3_errcode(db);
        sqlite3_close(db);
        return nullptr;
    }
    cause = SQLITE_OK;
    return db;
}

StoreConnection::~StoreConnection() {
    close();
}

bool StoreConnection::open(const std::string& path, bool missingIsEmpty) {
    close();
    path_ = path;
    if (path.empty())
        return false;
    // A missing file with missingIsEmpty leaves db_ null while the store still counts as open.
    if (storeFileExists(path) || !missingIsEmpty) {
        db_ = openStoreFile(path, false, schema_, &failure_);
        if (!db_)
            return false;
        // A file SQLite could only open for reading still opens, but failure_ records
        // SQLITE_READONLY so that callers can report it.
        readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
        if (readOnly_)
            failure_ = SQLITE_READONLY;
    }
    opened_ = true;
    return true;
}

void StoreConnection::close() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
    opened_ = false;
    readOnly_ = false;
    failure_ = SQLITE_OK;
}

bool StoreConnection::writable() {
    // The file is made on the first change; a failed attempt leaves db_ null with its cause in
    // failure_, and the next call tries again.
    if (opened_ && !db_)
        db_ = openStoreFile(path_, true, schema_, &failure_);
    return opened_ && db_ && !readOnly_;
}

bool StoreConnection::fail() {
    // The connection's own error wins; otherwise an earlier cause is kept, or a general one is
    // chosen by whether a handle exists.
    if (db_ && !readOnly_ && sqlite3_errcode(db_) != SQLITE_OK)
        failure_ = sqlite3_errcode(db_);
    else if (failure_ == SQLITE_OK)
        failure_ = db_ ? SQLITE_ERROR : SQLITE_CANTOPEN;
    return false;
}

bool storeExec(sqlite3* db, const char* sql) {
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

StoreStatement::StoreStatement(sqlite3* db, const char* sql) {
    // A failed prepare leaves stmt_ null, which valid() and step() show.
    if (db)
        sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
}

StoreStatement::~StoreStatement() {
    sqlite3_finalize(stmt_);
}

void StoreStatement::bind(int index, std::string_view bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before step().
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void StoreStatement::bindNumber(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value));
}

int StoreStatement::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

std::string StoreStatement::column(int index) const {
    const void* data = sqlite3_column_blob(stmt_, index);
    int size = sqlite3_column_bytes(stmt_, index);
    // A NULL or empty blob gives a null pointer and reads as an empty string.
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
}

int64_t StoreStatement::columnNumber(int index) const {
    return stmt_ ? static_cast<int64_t>(sqlite3_column_int64(stmt_, index)) : 0;
}
