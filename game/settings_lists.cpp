/*
 * Adds rows to and removes rows from the settings page's no-ticket and no-park lists, and answers
 * whether an account is in one of them. The two lists differ only in which list view they use and
 * how many columns of the picked friend they copy.
 */
#include "game/settings_lists.h"

#include <optional>
#include <string>
#include <vector>

#include "game/friends_protocol.h"

namespace {

// Copies the first `columns` cells of the picked friend into `list`, unless a
// row of it names the same account already; the new row's index, or -1.
int addPickedFriend(MainWindow& main, ListView& list, int columns) {
    const ListView& friends = main.超级列表框_设置好友列表;
    const int row = friends.selectedRow();
    // When nothing is picked, selectedRow is negative, and an index past the end is also refused;
    // either way -1 comes back before any cell is read.
    if (row < 0 || row >= friends.rowCount())
        return -1;
    const std::string account = friends.cellText(row, kSettingsFriendUin);
    // The duplicate check keeps each account at most once per list, so pressing the button again
    // adds nothing.
    if (listHasAccount(list, account))
        return -1;
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column)
        cells.push_back(friends.cellText(row, column));
    return list.addRow(std::move(cells));
}

std::optional<std::string> removeSelectedRow(ListView& list) {
    const int row = list.selectedRow();
    if (row < 0 || row >= list.rowCount())
        return std::nullopt;
    // The account is copied out before removeRow, since the row's cells go with it.
    std::string account = list.cellText(row, kSettingsFriendUin);
    list.removeRow(row);
    return account;
}

} // namespace

bool listHasAccount(const ListView& list, std::string_view account) {
    // Read in place: the scan asks once per friend.
    for (const ListRow& row : list.rows()) {
        // A row with no cells is skipped rather than indexed, so an empty row never matches.
        if (!row.cells.empty() && row.cells[kSettingsFriendUin] == account)
            return true;
    }
    return false;
}

int addToNoTicketList(MainWindow& main) {
    return addPickedFriend(main, main.超级列表框_不贴条列表, 2);
}

int addToNoParkList(MainWindow& main) {
    return addPickedFriend(main, main.超级列表框_设置不停车列表, 3);
}

std::optional<std::string> removeFromNoTicketList(MainWindow& main) {
    return removeSelectedRow(main.超级列表框_不贴条列表);
}

std::optional<std::string> removeFromNoParkList(MainWindow& main) {
    return removeSelectedRow(main.超级列表框_设置不停车列表);
}

bool inNoTicketList(MainWindow& main, std::string_view account) {
    return listHasAccount(main.超级列表框_不贴条列表, account);
}

bool inNoParkList(MainWindow& main, std::string_view account) {
    return listHasAccount(main.超级列表框_设置不停车列表, account);
}
