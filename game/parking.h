#pragma once

#include <string>

#include "forms/main_window.h"

// Parking the player's idle cars in friends' free places.

// Automatic parking is under way: its button 按钮4 stays disabled meanwhile.
bool autoParkRunning(const MainWindow& main);

// Parks one car in one place of a friend's lot, answering the game's
// verification requests with the installed code reader. On success the
// earnings are booked and, unless automatic parking runs, the player is told
// what the car will earn. True when the game took the car.
bool parkCar(MainWindow& main, const std::string& place, const std::string& carId,
             const std::string& lotOwner);

// "自动停车" of the friend list's menu: the picked friend's lot is shown and
// each of its free ordinary places takes the first idle car the game accepts
// there; the friend's free-place cell counts down to "满". The player's cars
// are reloaded at the end.
void parkIntoSelectedLot(MainWindow& main);

// 按钮4 and the automation: the friends' lots are refreshed, then every clean
// friend's lot that is not full is filled with idle cars. The player's own
// row and the friends in the no-park list are passed over. 按钮4 is disabled
// while it runs. Returns at once, 按钮4 untouched, while a refresh of the
// friends' details runs.
void runAutoPark(MainWindow& main);
