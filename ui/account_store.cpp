#include "ui/account_store.h"

#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

#include "text/private_files.h"
#include "ui/store_file.h"

namespace {

constexpr const char* kAccountsSchema = "CREATE TABLE IF NOT EXISTS accounts ("
                                        " record INTEGER PRIMARY KEY AUTOINCREMENT,"
                                        " id BLOB NOT NULL,"
                                        " pass BLOB NOT NULL)";

} // namespace

AccountStore::AccountStore() : store_(kAccountsSchema) {}

bool AccountStore::open(const std::string& path) {
    // A missing file is an empty store until the first account arrives.
    return store_.open(path, true);
}

void AccountStore::close() {
    store_.close();
}

std::vector<AccountStore::Entry> AccountStore::list() const {
    std::vector<Entry> entries;
    StoreStatement query(store_.db(), "SELECT id FROM accounts ORDER BY record");
    while (query.step() == SQLITE_ROW)
        entries.push_back({static_cast<int>(entries.size()) + 1, query.column(0)});
    return entries;
}

std::optional<std::string> AccountStore::findPass(std::string_view id) const {
    StoreStatement query(store_.db(),
                         "SELECT pass FROM accounts WHERE id = ?1 ORDER BY record LIMIT 1");
    query.bind(1, id);
    if (query.step() == SQLITE_ROW)
        return query.column(0);
    return std::nullopt;
}

bool AccountStore::append(std::string_view id, std::string_view pass) {
    if (!store_.writable())
        return store_.fail();
    StoreStatement insert(store_.db(), "INSERT INTO accounts (id, pass) VALUES (?1, ?2)");
    insert.bind(1, id);
    insert.bind(2, pass);
    return insert.step() == SQLITE_DONE || store_.fail();
}

bool AccountStore::clear() {
    if (!store_.isOpen())
        return store_.fail();
    return !store_.db() || (!store_.readOnly() && storeExec(store_.db(), "DELETE FROM accounts")) ||
           store_.fail();
}

std::string defaultAccountStorePath() {
    return accountStorePathFor(programLayout());
}

std::string accountStorePathFor(const ProgramLayout& layout) {
    // Beside the program only in a folder that no other user can write: there
    // another user could plant a journal that rewrites the store on the next
    // start. An installed program never keeps it beside itself, even where
    // its folder is the player's (root's /usr/bin).
    if (const std::string program = layout.storeFolderBeside();
        !program.empty() && isPrivateFolder(program) && ::access(program.c_str(), W_OK) == 0)
        return program + "/use.edb";
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return {}; // nowhere of the user's own: no store
    std::error_code error;
    std::filesystem::create_directories(data, error);
    data /= "voxa-assistant";
    const int folder = openOwnFolder(data.string());
    if (folder < 0)
        return {};
    ::close(folder);
    return (data / "use.edb").string();
}
