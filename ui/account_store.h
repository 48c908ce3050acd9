#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/program_layout.h"
#include "ui/store_file.h"

// The remembered accounts of past successful logins, in the file "use.edb":
// records of two fields, "id" and "pass", kept in the order they were added.
// "pass" holds the triple MD5 digest of the password, never the password.
//
// A missing file is an empty store; the file is created, readable by its
// owner only, when the first account is added. Each change is one SQLite
// transaction, so a crash while writing cannot lose an account stored before.
// After a failed open every operation finds nothing and changes nothing.
class AccountStore {
public:
    struct Entry {
        int recordNumber = 0; // from 1, in append order
        std::string id;
    };

    AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens the store at path; false when the file exists but is no store, is
    // a link or another user's. A file others may read is narrowed to 0600.
    bool open(const std::string& path);
    bool isOpen() const { return store_.isOpen(); }
    void close();
    // Whether the file is open for reading only: no account is added.
    bool readOnly() const { return store_.readOnly(); }
    // Why the open or the latest change failed (StoreConnection::failure).
    int failure() const { return store_.failure(); }

    std::vector<Entry> list() const;
    // The "pass" of the first record whose "id" equals id.
    std::optional<std::string> findPass(std::string_view id) const;
    bool append(std::string_view id, std::string_view pass);
    // Forgets every account.
    bool clear();

private:
    StoreConnection store_;
};

// Where "use.edb" lives: beside the program when it runs from the build tree
// or as the single file and that folder is writable and private
// (text/private_files.h: no other user can write it), otherwise in the
// user's data folder ($XDG_DATA_HOME/voxa-assistant, mode 0700), always so
// for an installed program; empty when there is no folder of the user's own.
std::string defaultAccountStorePath();
std::string accountStorePathFor(const ProgramLayout& layout);
