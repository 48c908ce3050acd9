#include "game/settings_lists.h"

#include <string>
#include <vector>

namespace {

// Copies the first `columns` cells of the picked friend into `list`, unless a
// row of it names the same account already.
void addPickedFriend(MainWindow& main, ListView& list, int columns) {
    const ListView& friends = main.超级列表框_设置好友列表;
    const int row = friends.selectedRow();
    if (row < 0 || row >= friends.rowCount())
        return;
    const std::string account = friends.cellText(row, 0);
    if (listHasAccount(list, account))
        return;
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column)
        cells.push_back(friends.cellText(row, column));
    list.addRow(std::move(cells));
}

} // namespace

bool listHasAccount(const ListView& list, std::string_view account) {
    // Read in place: the scan asks once per friend.
    for (const ListRow& row : list.rows()) {
        if (!row.cells.empty() && row.cells[0] == account)
            return true;
    }
    return false;
}

void addToNoTicketList(MainWindow& main) {
    addPickedFriend(main, main.超级列表框_不贴条列表, 2);
}

void addToNoParkList(MainWindow& main) {
    addPickedFriend(main, main.超级列表框_设置不停车列表, 3);
}

bool inNoTicketList(MainWindow& main, std::string_view account) {
    return listHasAccount(main.超级列表框_不贴条列表, account);
}

bool inNoParkList(MainWindow& main, std::string_view account) {
    return listHasAccount(main.超级列表框_设置不停车列表, account);
}
