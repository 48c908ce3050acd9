/*
 * Keeps each player's settings page in two tables of the store file, through a StoreConnection
 * built with their schema: options as one row per player and name, and list rows whose
 * auto-increment record keeps the order they were added. Reads bind the player, step a query and
 * gather the rows, finding nothing for an unknown player. Every write first checks that the store
 * is writable and reports a failed step through store_.fail(). saveOptions puts all of a call's
 * options in one transaction, while each list change is a single statement of its own.
 */
#include "ui/account_settings_store.h"

#include <sqlite3.h>

#include "ui/store_file.h"

namespace {

// The key on (player, name) lets saveOptions replace an option in place, and UNIQUE (player, list,
// account) lets addListRow ignore an account the list already holds.
constexpr const char* kOptionsSchema = "CREATE TABLE IF NOT EXISTS account_options ("
                                       " player BLOB NOT NULL,"
                                       " name BLOB NOT NULL,"
                                       " value BLOB NOT NULL,"
                                       " PRIMARY KEY (player, name));"
                                       "CREATE TABLE IF NOT EXISTS account_list_rows ("
                                       " record INTEGER PRIMARY KEY AUTOINCREMENT,"
                                       " player BLOB NOT NULL,"
                                       " list BLOB NOT NULL,"
                                       " account BLOB NOT NULL,"
                                       " nickname BLOB NOT NULL,"
                                       " UNIQUE (player, list, account))";

} // namespace

AccountSettingsStore::AccountSettingsStore() : store_(kOptionsSchema) {}

bool AccountSettingsStore::open(const std::string& path) {
    // A missing file is an empty store until the first change.
    return store_.open(path, true);
}

void AccountSettingsStore::close() {
    store_.close();
}

// The primary key gives each name at most one row per player, so no value is overwritten here, and
// a player without rows yields an empty map.
std::map<std::string, std::string> AccountSettingsStore::options(std::string_view player) const {
    std::map<std::string, std::string> found;
    StoreStatement query(store_.db(), "SELECT name, value FROM account_options WHERE player = ?1");
    query.bind(1, player);
    while (query.step() == SQLITE_ROW)
        found[query.column(0)] = query.column(1);
    return found;
}

bool AccountSettingsStore::saveOptions(
    std::string_view player, const std::vector<std::pair<std::string, std::string>>& options) {
    // IMMEDIATE takes the write lock at once, so a second copy's change waits
    // in the busy time-out instead of failing half-way.
    if (!store_.writable() || !storeExec(store_.db(), "BEGIN IMMEDIATE"))
        return store_.fail();
    // Each option is its own upsert: a name the player has already stored gets the new value, and
    // any other name is inserted.
    for (const auto& [name, value] : options) {
        StoreStatement upsert(store_.db(), "INSERT INTO account_options (player, name, value)"
                                           " VALUES (?1, ?2, ?3)"
                                           " ON CONFLICT (player, name) DO UPDATE SET value = ?3");
        upsert.bind(1, player);
        upsert.bind(2, name);
        upsert.bind(3, value);
        // The first failing upsert rolls back every earlier one of this call, so the store keeps
        // either all of the options or none of them.
        if (upsert.step() != SQLITE_DONE) {
            store_.fail();
            storeExec(store_.db(), "ROLLBACK");
            return false;
        }
    }
    // A failed COMMIT is also recorded as a failure and rolled back, leaving the earlier options
    // of this player unchanged.
    if (storeExec(store_.db(), "COMMIT"))
        return true;
    store_.fail();
    storeExec(store_.db(), "ROLLBACK");
    return false;
}

// Since record only grows, ORDER BY record returns the rows in the order they were added; an
// unknown list gives an empty vector.
std::vector<AccountSettingsStore::ListRow>
AccountSettingsStore::listRows(std::string_view player, std::string_view list) const {
    std::vector<ListRow> rows;
    StoreStatement query(store_.db(), "SELECT account, nickname FROM account_list_rows"
                                      " WHERE player = ?1 AND list = ?2 ORDER BY record");
    query.bind(1, player);
    query.bind(2, list);
    while (query.step() == SQLITE_ROW)
        rows.push_back({query.column(0), query.column(1)});
    return rows;
}

// With OR IGNORE, adding an account the player's list already holds keeps the first row's nickname
// and place and still counts as success.
bool AccountSettingsStore::addListRow(std::string_view player, std::string_view list,
                                      const ListRow& row) {
    if (!store_.writable())
        return store_.fail();
    StoreStatement insert(store_.db(),
                          "INSERT OR IGNORE INTO account_list_rows"
                          " (player, list, account, nickname) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, player);
    insert.bind(2, list);
    insert.bind(3, row.account);
    insert.bind(4, row.nickname);
    // A step that is not DONE is recorded by store_.fail(), whose result becomes this call's
    // result.
    return insert.step() == SQLITE_DONE || store_.fail();
}

// Removing an account that is not in the list deletes nothing, and the call still succeeds because
// the step finishes DONE.
bool AccountSettingsStore::removeListRow(std::string_view player, std::string_view list,
                                         std::string_view account) {
    if (!store_.writable())
        return store_.fail();
    StoreStatement remove(store_.db(), "DELETE FROM account_list_rows"
                                       " WHERE player = ?1 AND list = ?2 AND account = ?3");
    remove.bind(1, player);
    remove.bind(2, list);
    remove.bind(3, account);
    return remove.step() == SQLITE_DONE || store_.fail();
}
