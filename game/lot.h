#pragma once

#include <string>
#include <vector>

#include "forms/main_window.h"

// The lot page of the main window: a lot with its owner's figures, the
// player's cars with the ranking among the friends, and the game's
// registration for an account without a lot.

// Shows the lot of `account` in the lot list and the owner strip. A friend's
// lot is titled with `nickname`. Returns the number of every empty place but
// the love place, in place order: where the player can park. An account
// without a lot gets the registration offer instead, the lot shown stays as
// it was and no place is returned.
std::vector<std::string> showLot(MainWindow& main, const std::string& account,
                                 const std::string& nickname = {});

// Fills both lists of the player's cars and the ranking labels.
void fetchMyCars(MainWindow& main);

// The menu "返回我的车场": the player's own lot.
void showMyLot(MainWindow& main);

// The menu "刷新信息": the lot shown, again, and the player's cars.
void refreshLotInformation(MainWindow& main);

// A right-click on the lot list: the menu "车场操作", whose "贴条" is offered
// only in the player's own lot.
void showLotMenu(MainWindow& main);
