#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/main_window.h"

// The settings page's two lists of friends: those whose cars are never
// ticketed ("不贴条列表") and those whose lots are not parked in
// ("不停车列表"). A friend is known by the account number in column 0.

// "添加到不贴条列表": the friend picked in the settings friend list joins the
// no-ticket list (account and nickname) unless already there; nothing when no
// friend is picked. The index of the row added, or -1.
int addToNoTicketList(MainWindow& main);

// "添加到不停车列表": the same for the no-park list, which keeps all three
// columns of the row.
int addToNoParkList(MainWindow& main);

// "从列表中删除": the selected row of the list goes; its account number, or
// nothing when no row is selected.
std::optional<std::string> removeFromNoTicketList(MainWindow& main);
std::optional<std::string> removeFromNoParkList(MainWindow& main);

bool inNoTicketList(MainWindow& main, std::string_view account);
bool inNoParkList(MainWindow& main, std::string_view account);

// Whether some row of a list holds the text in column 0.
bool listHasAccount(const ListView& list, std::string_view account);
