#pragma once

#include <functional>
#include <string>

#include "forms/main_window.h"
#include "game/login.h"
#include "ui/account_store.h"

// Opens LoginWindow modally: the remembered accounts of the account store at
// storePath, the verification picture, signing in, "退出" and "清空信息".
// `signedIn` runs after a successful login, before the window closes. Returns
// when the window has closed.
void runLoginWindow(const std::string& storePath, const std::function<void()>& signedIn);

// The same, where `onScreen` runs once the login window is on the screen and
// drawn, before the player can act in it; the window it opens (if any) stays
// below the login window.
void runLoginWindow(const std::string& storePath, const std::function<Window*()>& onScreen,
                    const std::function<void()>& signedIn);

// What a successful login shows: the player's own lot, the friend list and
// the player's cars with the ranking, in that order.
void showSignedInPlayer(MainWindow& main);

// Remembers a signed-in account's digest in the store, unless the account is
// stored already (a stored password is never replaced). False when the store
// did not take it (the store's failure() says why).
bool rememberAccount(AccountStore& store, const LoginResult& result);

// Everything a successful sign-in leads to, whichever way the player signed
// in: the top strip's totals in front, the account's activity log (in the
// store at storePath), and the player's lot, friends and cars.
void finishSignIn(MainWindow& main, const std::string& storePath);

// Shows LoginWindow modally over the main window; once it is gone, the menu
// offers "登陆" or "注销" by whether a player has signed in.
void showLoginWindow(MainWindow& main);

// "登陆" visible and "注销" hidden while loginAccount is empty, the reverse
// otherwise.
void updateSignInMenu(MainWindow& main);

// Raises the four earnings labels of the top strip above the tab control.
void raiseEarningsLabels(MainWindow& main);
