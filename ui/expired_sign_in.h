#pragma once

#include <functional>

// What the assistant does when the game ends the player's sign-in: the
// automation stops at once (game/session_expiry.h), an activity record with
// command "登录" and result "已过期" is written, a desktop notification
// "登录已过期，请重新登录" calls the player, and then, from the event loop,
// `signInAgain` runs: the login window, or the headless run's own sign-in.
// The lists reload and the automation goes on once a sign-in succeeds.
void watchForExpiredSignIn(std::function<void()> signInAgain);

// The notification's title and text, which the headless run also prints.
const char* expiredSignInTitle();
const char* expiredSignInText();
