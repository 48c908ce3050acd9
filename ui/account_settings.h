#pragma once

#include <string>

#include "forms/main_window.h"

// The settings page of the signed-in player, kept per account in the account
// store's file: the options (自动贴条 and its minutes, 自动停车 and its
// minutes, the ticket words, the two sound options, the confiscation choice,
// the scan's stop count and the working hours) and the no-ticket and no-park lists.

// The store file the settings live in; the account store's own file unless
// set otherwise (the tests use a folder of their own).
const std::string& accountSettingsFile();
void setAccountSettingsFile(std::string path);

// After a successful login: fills the settings page with what the signed-in
// player left there (options never changed take the window's initial values)
// and replaces both lists with the player's rows. From then on every change
// of the page is written for that player, until the next restore. A change
// the store does not keep, or a store that opened for reading only, is told
// once (store_notice.h).
void restoreAccountSettings(MainWindow& main);

// An option of the settings page changed: the options are written for the
// player. Nothing while a restore fills the page, and nothing for a player
// whose settings were not restored.
void saveAccountOptions(MainWindow& main);

// The list operations of game/settings_lists.h, each change kept for the
// player: "添加到不贴条列表", "添加到不停车列表", and each list's
// "从列表中删除".
void addNoTicketFriend(MainWindow& main);
void addNoParkFriend(MainWindow& main);
void removeNoTicketFriend(MainWindow& main);
void removeNoParkFriend(MainWindow& main);
