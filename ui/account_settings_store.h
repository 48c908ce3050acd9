#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/store_file.h"

// The settings page of each player, kept in the account store's file
// ("use.edb") beside the accounts, in tables of their own: the options by
// name, and the rows of the friend lists (account number and nickname) in the
// order they were added. Nothing secret is kept here.
//
// A store file from before these tables gains them when it is opened; a
// missing file stays missing until the first change is written, and is then
// made owner-only. Every change is one SQLite transaction on a row of its
// own, so two running copies of the program (two players) write side by side
// without losing each other's changes, and a program killed while writing
// loses at most that change.
class AccountSettingsStore {
public:
    struct ListRow {
        std::string account;
        std::string nickname;
    };

    AccountSettingsStore();
    AccountSettingsStore(const AccountSettingsStore&) = delete;
    AccountSettingsStore& operator=(const AccountSettingsStore&) = delete;

    // False when the file exists but is no store, is a link or another
    // user's; every operation then finds nothing and changes nothing.
    bool open(const std::string& path);
    bool isOpen() const { return store_.isOpen(); }
    void close();
    // Whether the file is open for reading only: no change is kept.
    bool readOnly() const { return store_.readOnly(); }
    // Why the open or the latest change failed (StoreConnection::failure).
    int failure() const { return store_.failure(); }

    // The options stored for a player, by name.
    std::map<std::string, std::string> options(std::string_view player) const;
    // Writes the options (name, value) of a player, all in one change.
    bool saveOptions(std::string_view player,
                     const std::vector<std::pair<std::string, std::string>>& options);

    // The rows of one of a player's lists, in the order they were added.
    std::vector<ListRow> listRows(std::string_view player, std::string_view list) const;
    // Adds a row unless the list holds its account number already.
    bool addListRow(std::string_view player, std::string_view list, const ListRow& row);
    bool removeListRow(std::string_view player, std::string_view list, std::string_view account);

private:
    StoreConnection store_;
};
