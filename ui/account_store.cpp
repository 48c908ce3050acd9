#include "ui/account_store.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS accounts ("
                                " record INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " id BLOB NOT NULL,"
                                " pass BLOB NOT NULL)";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    void bind(int index, std::string_view bytes) {
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
    }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
    std::string column(int index) const {
        const void* data = sqlite3_column_blob(stmt_, index);
        int size = sqlite3_column_bytes(stmt_, index);
        return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The digests in the store sign in like passwords: use only a plain file of
// our own, and keep it to its owner.
bool ownFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0600) == 0;
}

} // namespace

AccountStore::~AccountStore() {
    close();
}

bool AccountStore::connect() {
    // Never through a link; wait a little for another running copy's change.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    return exec("PRAGMA synchronous=FULL") && exec(kSchema);
}

bool AccountStore::exec(const char* sql) const {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AccountStore::open(const std::string& path) {
    close();
    path_ = path;
    if (path.empty())
        return false;
    if (!fileExists(path)) {
        opened_ = true; // empty until the first account arrives
        return true;
    }
    if (!ownFile(path) || !connect()) {
        close();
        return false;
    }
    opened_ = true;
    return true;
}

void AccountStore::close() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
    opened_ = false;
}

bool AccountStore::createFile() {
    // The file is made here, owner-only, before SQLite sees it; SQLite gives
    // its journal the same mode.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST)
        return false;
    if (fd >= 0)
        ::close(fd);
    if (!ownFile(path_) || !connect()) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

std::vector<AccountStore::Entry> AccountStore::list() const {
    std::vector<Entry> entries;
    Statement query(db_, "SELECT id FROM accounts ORDER BY record");
    while (query.step() == SQLITE_ROW)
        entries.push_back({static_cast<int>(entries.size()) + 1, query.column(0)});
    return entries;
}

std::optional<std::string> AccountStore::findPass(std::string_view id) const {
    Statement query(db_, "SELECT pass FROM accounts WHERE id = ?1 ORDER BY record LIMIT 1");
    query.bind(1, id);
    if (query.step() == SQLITE_ROW)
        return query.column(0);
    return std::nullopt;
}

bool AccountStore::append(std::string_view id, std::string_view pass) {
    if (!opened_)
        return false;
    if (!db_ && !createFile())
        return false;
    Statement insert(db_, "INSERT INTO accounts (id, pass) VALUES (?1, ?2)");
    insert.bind(1, id);
    insert.bind(2, pass);
    return insert.step() == SQLITE_DONE;
}

bool AccountStore::clear() {
    return opened_ && (!db_ || exec("DELETE FROM accounts"));
}

std::string defaultAccountStorePath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path folder = program.parent_path();
        if (::access(folder.c_str(), W_OK) == 0)
            return (folder / "use.edb").string();
    }
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return {}; // nowhere of the user's own: no store
    data /= "voxa-assistant";
    std::filesystem::create_directories(data, error);
    struct stat st;
    if (::lstat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    ::chmod(data.c_str(), 0700);
    return (data / "use.edb").string();
}
