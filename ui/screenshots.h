#pragma once

#include <optional>
#include <string>

// The account the screenshots sign in with, so that the pages show a
// player's data: from VOXA_SCREENSHOT_ACCOUNT and VOXA_SCREENSHOT_PASSWORD
// (kept off the command line), and VOXA_SCREENSHOT_CODE, the verification
// code a world in test mode always asks for ("ABCD" when unset). Nothing when
// the account or the password is unset.
struct ScreenshotPlayer {
    std::string account;
    std::string password;
    std::string code;
};
std::optional<ScreenshotPlayer> screenshotPlayerFromEnvironment();

// Builds each window of the window table (forms/window_table.h) and saves a
// picture of it as <directory>/<its screenshot name>.png, and one of each
// further page of the main window (main_window_report, _market, _settings,
// _news, _activity). Without a player the windows stand at their design
// state; with one, the assistant signs in and fills every page as a player
// would see it: the lot, the friends and their details, a scan, the market
// with a model's pictures, the news, the totals after automatic parking; the
// windows the friend list opens show the friend picked there. Needs a
// QApplication. False, with a message in `error`, when a window cannot be
// built, the sign-in fails or a file cannot be written.
bool saveScreenshots(const std::string& directory, std::string& error,
                     const std::optional<ScreenshotPlayer>& player = std::nullopt);
