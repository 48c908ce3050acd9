#pragma once

#include <optional>
#include <string>

#include "forms/login_window.h"

// Signing in, and the verification pictures of the login server. These
// operations write the login window's and the code dialog's controls; the
// account store and the window's event bindings are the caller's.

// A new verification picture from the login server; empty bytes on failure.
std::string fetchVerificationPicture();

// Fetches a picture into the board (empty when the fetch failed).
void showVerificationPicture(DrawingBoard& board);

// A press on the login picture: with exactly 4 bytes in the code field
// nothing happens; otherwise a new picture comes and the field is emptied.
void reloadLoginPicture(LoginWindow& login);

struct LoginResult {
    bool success = false;
    std::string account;        // the account field, trimmed
    std::string passwordDigest; // what the account store keeps
};

// Sends the login form for an account field as typed, the password's digest
// and the typed code: loginAccount (trimmed) and passwordHash are set before
// the request goes. Touches no window.
LoginResult signIn(const std::string& accountField, const std::string& digest,
                   const std::string& code);

// The "登陆" button: computes the hash, sends the login form and reads the
// reply. `storedDigest`, when given, stands for the password (a remembered
// account whose password field holds the placeholder). Sets loginAccount and
// passwordHash. On success empties the three fields; on failure tells the
// player, empties the code field and shows a new picture.
LoginResult submitLogin(LoginWindow& login, const std::optional<std::string>& storedDigest);
