#include "ui/account_settings_store.h"

#include <sqlite3.h>

#include "ui/store_file.h"

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS account_options ("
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

AccountSettingsStore::~AccountSettingsStore() {
    close();
}

bool AccountSettingsStore::connect(bool create) {
    db_ = openStoreFile(path_, create, kSchema);
    return db_ != nullptr;
}

bool AccountSettingsStore::open(const std::string& path) {
    close();
    path_ = path;
    if (path.empty())
        return false;
    if (storeFileExists(path) && !connect(false))
        return false;
    opened_ = true;
    return true;
}

void AccountSettingsStore::close() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
    opened_ = false;
}

bool AccountSettingsStore::writable() {
    return opened_ && (db_ || connect(true));
}

std::map<std::string, std::string> AccountSettingsStore::options(std::string_view player) const {
    std::map<std::string, std::string> found;
    StoreStatement query(db_, "SELECT name, value FROM account_options WHERE player = ?1");
    query.bind(1, player);
    while (query.step() == SQLITE_ROW)
        found[query.column(0)] = query.column(1);
    return found;
}

bool AccountSettingsStore::saveOptions(
    std::string_view player, const std::vector<std::pair<std::string, std::string>>& options) {
    // IMMEDIATE takes the write lock at once, so a second copy's change waits
    // in the busy time-out instead of failing half-way.
    if (!writable() || !storeExec(db_, "BEGIN IMMEDIATE"))
        return false;
    bool written = true;
    for (const auto& [name, value] : options) {
        StoreStatement upsert(db_, "INSERT INTO account_options (player, name, value)"
                                   " VALUES (?1, ?2, ?3)"
                                   " ON CONFLICT (player, name) DO UPDATE SET value = ?3");
        upsert.bind(1, player);
        upsert.bind(2, name);
        upsert.bind(3, value);
        written = written && upsert.step() == SQLITE_DONE;
    }
    if (written && storeExec(db_, "COMMIT"))
        return true;
    storeExec(db_, "ROLLBACK");
    return false;
}

std::vector<AccountSettingsStore::ListRow>
AccountSettingsStore::listRows(std::string_view player, std::string_view list) const {
    std::vector<ListRow> rows;
    StoreStatement query(db_, "SELECT account, nickname FROM account_list_rows"
                              " WHERE player = ?1 AND list = ?2 ORDER BY record");
    query.bind(1, player);
    query.bind(2, list);
    while (query.step() == SQLITE_ROW)
        rows.push_back({query.column(0), query.column(1)});
    return rows;
}

bool AccountSettingsStore::addListRow(std::string_view player, std::string_view list,
                                      const ListRow& row) {
    if (!writable())
        return false;
    StoreStatement insert(db_, "INSERT OR IGNORE INTO account_list_rows"
                               " (player, list, account, nickname) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, player);
    insert.bind(2, list);
    insert.bind(3, row.account);
    insert.bind(4, row.nickname);
    return insert.step() == SQLITE_DONE;
}

bool AccountSettingsStore::removeListRow(std::string_view player, std::string_view list,
                                         std::string_view account) {
    if (!writable())
        return false;
    StoreStatement remove(db_, "DELETE FROM account_list_rows"
                               " WHERE player = ?1 AND list = ?2 AND account = ?3");
    remove.bind(1, player);
    remove.bind(2, list);
    remove.bind(3, account);
    return remove.step() == SQLITE_DONE;
}
