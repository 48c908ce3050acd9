#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/friend_details_window.h"
#include "forms/main_window.h"

// Tickets on cars in the player's own lot, reports of friends' cars that
// have stood long enough in other lots, and the friends who reported the
// player.

// Tickets the car in the picked row of the lot list, answering the game's
// verification requests. The love place (row 0) is never ticketed. On
// success, or when the car has gone meanwhile, the row becomes an empty
// place. While batchQuiet is set nothing is shown.
void ticketCar(MainWindow& main);

// Reports a car; always tells the player the outcome. True on success.
bool reportCar(MainWindow& main, const std::string& place, const std::string& lotOwner,
               const std::string& carOwner, const std::string& carId);

// A double click on the scan results: reports the picked car unless the
// player has reported it already, and marks it reported on success.
void reportFromScanList(MainWindow& main);

// "举报" of the friend-details window for its picked car. `reload` runs after
// a successful report (the window shows the friend's cars again).
void reportFromFriendCars(MainWindow& main, FriendDetailsWindow& details,
                          const std::function<void()>& reload);

// "刷新" under the report history: the friends who reported the player in the
// last seven days, each once, with the friend table's nicknames.
void loadReportHistory(MainWindow& main);

// Every change of the ticket words: their length in bytes beside the field.
void showTicketWordsLength(MainWindow& main);
