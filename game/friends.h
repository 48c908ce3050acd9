#pragma once

#include <string>

#include "forms/friend_details_window.h"
#include "forms/main_window.h"
#include "game/friends_protocol.h"

// The player's friends: the friend list with each friend's figures, kept in
// ranking order; the free places of their lots; one friend's cars in the
// friend-details window. Every operation works on the one GUI thread and lets
// the window handle its messages while a page arrives.

// Loads the friend list: the program-wide friend table (reply order), the
// main window's friend list sorted by total money, richest first, and the
// settings page's friend list. A failed request leaves both lists empty.
void fetchFriendList(MainWindow& main);

// The friend list's menu item "刷新": empties the list, then loads it again.
void reloadFriendList(MainWindow& main);

// "按经验排名" sorts by experience and offers "按资产排名"; that sorts by total
// money again and offers "按经验排名".
void toggleFriendRanking(MainWindow& main);

// A refresh of the friends' details is under way: its button 按钮3 stays
// disabled meanwhile.
bool detailsRefreshRunning(const MainWindow& main);

// "详细": fills in each friend's free places and love place (the player's own
// row gets empty cells), reading several lots at once (pagesInFlight) but
// writing the rows in order. The button stays disabled meanwhile, and the
// friend list's title counts the rows done.
void refreshFriendDetails(MainWindow& main);

// Shows the lot of the friend selected in the friend list ("查看TA的停车场信息");
// the nickname is kept in lotOwnerNick for a later refresh of that lot.
void openFriendLot(MainWindow& main);

// The friend list's row pick: the friend's lot, unless automatic parking runs.
void pickFriend(MainWindow& main);

// The main tab control's page change: the report page shows how many friends
// the friend list holds.
void showFriendCount(MainWindow& main);

// Fills the friend-details window when it opens, for the friend selected in
// the friend list: detailFriendAccount, the title, the car value and the cars.
// False (and the window left alone) when no friend is selected.
bool fillFriendDetails(FriendDetailsWindow& details, MainWindow& main);

// The friend-details window's cash, car count and car list from the friend's
// car page.
void showFriendCars(FriendDetailsWindow& details, const std::string& account);

// The legends under the car lists (report page, friend details) show the
// icons the lists give each kind of car.
void showCarIconLegend(MainWindow& main);
void showCarIconLegend(FriendDetailsWindow& details);
