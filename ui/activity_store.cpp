/*
 * Stores one account's activity records in the shared "activity" table through StoreConnection and
 * StoreStatement. open passes false to the connection's open and remembers the account only when
 * that open succeeds. append and recent bind the account and then the record's fields in
 * textColumns order, and removeBefore deletes by time stamp. A statement that is not valid makes
 * append and removeBefore return false and recent return an empty list.
 */
#include "ui/activity_store.h"

#include <sqlite3.h>

#include "ui/store_file.h"

namespace {

// The account column lets one table hold every account's records, with recent filtering by
// account_.
constexpr const char* kActivitySchema = "CREATE TABLE IF NOT EXISTS activity ("
                                        " record INTEGER PRIMARY KEY AUTOINCREMENT,"
                                        " account BLOB NOT NULL, time BLOB, command BLOB,"
                                        " owner BLOB, place BLOB, car BLOB, money BLOB, exp BLOB,"
                                        " ok INTEGER, outcome BLOB)";

// A record's texts in the table's column order, from "time" on.
std::vector<std::string Activity::*> textColumns() {
    // The same order fills the INSERT's ?2 to ?8 and reads the SELECT's columns 0 to 6, so the two
    // must change together.
    return {&Activity::time, &Activity::command, &Activity::lotOwner, &Activity::place,
            &Activity::car,  &Activity::money,   &Activity::exp};
}

} // namespace

ActivityStore::ActivityStore() : store_(kActivitySchema) {}

bool ActivityStore::open(const std::string& path, const std::string& account) {
    // account_ is set only after a successful open, so a failed open leaves the previous account
    // unchanged.
    if (!store_.open(path, false))
        return false;
    account_ = account;
    return true;
}

void ActivityStore::close() {
    store_.close();
}

bool ActivityStore::append(const Activity& activity) {
    StoreStatement insert(store_.db(), "INSERT INTO activity (account, time, command, owner,"
                                       " place, car, money, exp, ok, outcome)"
                                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!insert.valid())
        return false;
    insert.bind(1, account_);
    // The seven texts take ?2 to ?8, the flag takes ?9 and the outcome takes ?10.
    int index = 2;
    for (std::string Activity::*field : textColumns())
        insert.bind(index++, activity.*field);
    insert.bindNumber(index++, activity.succeeded ? 1 : 0);
    insert.bind(index, activity.outcome);
    return insert.step() == SQLITE_DONE;
}

bool ActivityStore::removeBefore(const std::string& time) {
    // The condition has no account, so the deletion covers every account's records, and the time
    // stamps are compared as texts.
    StoreStatement remove(store_.db(), "DELETE FROM activity WHERE time < ?1");
    if (!remove.valid())
        return false;
    remove.bind(1, time);
    return remove.step() == SQLITE_DONE;
}

std::vector<Activity> ActivityStore::recent(std::size_t limit) const {
    std::vector<Activity> found;
    StoreStatement query(store_.db(), "SELECT time, command, owner, place, car, money, exp, ok,"
                                      " outcome FROM activity WHERE account = ?1"
                                      " ORDER BY record DESC LIMIT ?2");
    if (!query.valid())
        return found;
    query.bind(1, account_);
    // limit is bound as a number; a limit of 0 returns no records.
    query.bindNumber(2, static_cast<int64_t>(limit));
    const std::vector<std::string Activity::*> columns = textColumns();
    while (query.step() == SQLITE_ROW) {
        Activity activity;
        int column = 0;
        for (std::string Activity::*field : columns)
            activity.*field = query.column(column++);
        // The success flag is stored as 1 or 0, and any nonzero value reads back as succeeded.
        activity.succeeded = query.columnNumber(column++) != 0;
        activity.outcome = query.column(column);
        found.push_back(std::move(activity));
    }
    return found;
}
