#pragma once

#include <string>

// Builds each of the five windows at its design state and saves a picture of
// it as <directory>/<window>.png (main_window, login_window, code_prompt,
// friend_details, message_window), and one of each further page of the main
// window (main_window_report, _market, _settings, _news). Needs a QApplication. False, with a
// message in `error`, when a window cannot be built or a file not written.
bool saveScreenshots(const std::string& directory, std::string& error);
