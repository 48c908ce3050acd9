#pragma once

#include <functional>
#include <string>

#include "forms/login_window.h"
#include "forms/main_window.h"

// Runs LoginWindow modally: the remembered accounts of the account store at
// storePath, the verification picture, signing in, "退出" and "清空信息".
// `signedIn` runs after a successful login, before the window closes. Returns
// when the window has closed.
void runLoginWindow(LoginWindow& login, const std::string& storePath,
                    const std::function<void()>& signedIn);

// Raises the four earnings labels of the top strip above the tab control.
void raiseEarningsLabels(MainWindow& main);
