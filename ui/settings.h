#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/services.h"

// The addresses of the game's four services, as start-up hands them to the
// game operations.
using Settings = ServiceAddresses;

inline constexpr const char* kDefaultServer = "http://127.0.0.1:18765";

Settings defaultSettings();

// What the command line asks for.
struct CommandLine {
    Settings settings;
    std::string screenshotDirectory; // not empty: render every window there and exit
    bool help = false;
};

// Reads the arguments after the program name:
//   --server URL            all four services at one address
//   --login-server URL, --game-server URL, --image-server URL,
//   --catalogue-server URL  one service (wins over --server, whatever the order)
//   --screenshot DIR        render each window to DIR/<window>.png and exit
//   --help
// Options may also be written --option=VALUE. Unknown options, missing values
// and URLs that are not http:// or https:// give no result and a message.
// `base` holds the addresses that apply where the command line names none.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error,
                                            const Settings& base = defaultSettings());

// The settings file: $XDG_CONFIG_HOME/voxa-assistant/settings.conf (or
// ~/.config/voxa-assistant/settings.conf).
std::string settingsFilePath();

// Reads "name = URL" lines (names server, login-server, game-server,
// image-server, catalogue-server; "#" starts a comment) over `base`. A missing
// file leaves `base` as it is; a line that is not understood gives no result
// and a message naming the line.
std::optional<Settings> readSettingsFile(const std::string& path, const Settings& base,
                                         std::string& error);

// The usage text that --help prints.
std::string usageText();
