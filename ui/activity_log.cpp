/*
 * Keeps one account's activity records in the table "activity" of a SQLite file, through a raw
 * sqlite3 handle held in db_. open accepts only a regular file owned by the current user, reached
 * without a link, and opens it read-write without creating it. It then sets a busy wait and full
 * sync and makes the table, and remembers the account that tags each append and filters recent.
 * Every statement is prepared, bound, stepped and finalized within its own call; without a
 * connection prepare yields null, so the calls add nothing and find nothing.
 */
#include "ui/activity_log.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS activity ("
                                " record INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " account BLOB NOT NULL, time BLOB, command BLOB,"
                                " owner BLOB, place BLOB, car BLOB, money BLOB, exp BLOB,"
                                " ok INTEGER, outcome BLOB)";

// A record's texts in the table's column order, from "time" on.
std::vector<std::string Activity::*> textColumns() {
    // This order must match both the INSERT's parameters ?2 to ?8 and the SELECT's first seven
    // columns; reordering it would shift the fields.
    return {&Activity::time, &Activity::command, &Activity::lotOwner, &Activity::place,
            &Activity::car,  &Activity::money,   &Activity::exp};
}

// A NULL column gives an empty string, and the size is taken from sqlite3_column_bytes, so zero
// bytes inside the value are kept.
std::string blobAt(sqlite3_stmt* row, int column) {
    const void* data = sqlite3_column_blob(row, column);
    const int size = sqlite3_column_bytes(row, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
}

// A statement of the connection; null without one or on a fault.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // Without a connection this test fails, so statement stays null and is returned as null.
    if (db && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void bindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be destroyed before the
    // statement is stepped.
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
}

} // namespace

ActivityStore::~ActivityStore() {
    close();
}

bool ActivityStore::open(const std::string& path, const std::string& account) {
    // Any earlier connection is closed first, so a failed open leaves the store closed rather than
    // attached to the old file.
    close();
    struct stat st;
    // The store's own rule: a plain file of the user's, never through a link.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid())
        return false;
    // There is no SQLITE_OPEN_CREATE, so a file removed after the lstat check fails to open, and
    // NOFOLLOW also refuses a link put in its place.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    // A write by another connection is waited on for up to 2000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    // The account is set only after the table exists, so a failed open keeps nothing of the new
    // account.
    account_ = account;
    return true;
}

void ActivityStore::close() {
    if (db_)
        sqlite3_close(db_);
    // Resetting db_ to null makes a second close, or the destructor after close, do nothing.
    db_ = nullptr;
}

bool ActivityStore::append(const Activity& activity) {
    sqlite3_stmt* insert = prepare(db_, "INSERT INTO activity (account, time, command, owner,"
                                        " place, car, money, exp, ok, outcome)"
                                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!insert)
        return false;
    bindBlob(insert, 1, account_);
    // The account takes ?1, the seven texts take ?2 to ?8, the success flag takes ?9 and the
    // outcome takes ?10.
    int index = 2;
    for (std::string Activity::*field : textColumns())
        bindBlob(insert, index++, activity.*field);
    sqlite3_bind_int(insert, index++, activity.succeeded ? 1 : 0);
    bindBlob(insert, index, activity.outcome);
    const bool done = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    return done;
}

std::vector<Activity> ActivityStore::recent(std::size_t limit) const {
    std::vector<Activity> found;
    sqlite3_stmt* query = prepare(db_, "SELECT time, command, owner, place, car, money, exp, ok,"
                                       " outcome FROM activity WHERE account = ?1"
                                       " ORDER BY record DESC LIMIT ?2");
    if (!query)
        return found;
    bindBlob(query, 1, account_);
    // limit is bound as a number, so a limit of 0 returns no rows.
    sqlite3_bind_int64(query, 2, static_cast<sqlite3_int64>(limit));
    const std::vector<std::string Activity::*> columns = textColumns();
    while (sqlite3_step(query) == SQLITE_ROW) {
        Activity activity;
        int column = 0;
        for (std::string Activity::*field : columns)
            activity.*field = blobAt(query, column++);
        // After the seven texts, column 7 holds the flag and column 8 holds the outcome.
        activity.succeeded = sqlite3_column_int(query, column++) != 0;
        activity.outcome = blobAt(query, column);
        found.push_back(std::move(activity));
    }
    sqlite3_finalize(query);
    return found;
}
