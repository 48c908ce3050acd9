#pragma once

#include <string>

#include "forms/main_window.h"

// The lot page of the main window: a lot with its owner's figures, the
// player's cars with the ranking among the friends, and the game's
// registration for an account without a lot.

// Shows the lot of `account` in the lot list and the owner strip. A friend's
// lot is titled with `nickname`. When `freePlaces` is given it receives "n|"
// for every empty place but the love place, in place order ("2|4|"). An
// account without a lot gets the registration offer instead, and the lot
// shown stays as it was.
void showLot(MainWindow& main, const std::string& account, const std::string& nickname = {},
             std::string* freePlaces = nullptr);

// Fills both lists of the player's cars and the ranking labels.
void fetchMyCars(MainWindow& main);

// The menu "返回我的车场": the player's own lot.
void showMyLot(MainWindow& main);

// The menu "刷新信息": the lot shown, again, and the player's cars.
void refreshLotInformation(MainWindow& main);

// A right-click on the lot list: the menu "车场操作", whose "贴条" is offered
// only in the player's own lot.
void showLotMenu(MainWindow& main);
