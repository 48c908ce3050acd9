#pragma once

#include "forms/friend_details_window.h"
#include "forms/main_window.h"

// "举报TA" of the friend list's menu: the friend-details window for the
// selected friend, shown modally; nothing when no friend is selected.
void showFriendDetailsWindow(MainWindow& main);

// The window's handlers: it fills itself from the friend list of `main` when
// it opens, and "取消" closes it. "举报" belongs to the reports.
void connectFriendDetailsHandlers(FriendDetailsWindow& details, MainWindow& main);
