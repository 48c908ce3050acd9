#pragma once

#include "forms/friend_details_window.h"
#include "forms/main_window.h"

// "举报TA" of the friend list's menu: the friend-details window for the
// selected friend, shown modally; nothing when no friend is selected.
void showFriendDetailsWindow(MainWindow& main);

// The window's handlers: it fills itself from the friend list of `main` when
// it opens, "举报" reports the picked car (and shows the friend's cars again
// after a success), and "取消" closes it.
void connectWindowHandlers(FriendDetailsWindow& details, MainWindow& main);
