#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/activity.h"
#include "ui/store_file.h"

// The activity records of one account in the table "activity" of the account
// store's file ("use.edb"), beside the remembered accounts. The log has a
// connection of its own, opened by the store file's rules (ui/store_file.h):
// it waits for another connection's change rather than failing, and each
// record is one transaction: a program ended at any moment keeps every record
// written before.
//
// Only an existing file of the user's own is opened (the account store makes
// it, owner-only, when it remembers the first account); without one the log
// keeps nothing and finds nothing.
class ActivityStore {
public:
    ActivityStore();
    ActivityStore(const ActivityStore&) = delete;
    ActivityStore& operator=(const ActivityStore&) = delete;

    bool open(const std::string& path, const std::string& account);
    bool isOpen() const { return store_.isOpen(); }
    void close();

    bool append(const Activity& activity);
    // The account's latest records, newest first, at most `limit`.
    std::vector<Activity> recent(std::size_t limit) const;
    // Removes every account's records stamped before `time` (activity
    // time stamps compare as texts), in one change; false when it failed.
    bool removeBefore(const std::string& time);

private:
    StoreConnection store_;
    std::string account_;
};
