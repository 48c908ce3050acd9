#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/services.h"

// The addresses of the game's four services, as start-up hands them to the
// game operations, and how many friends' pages a walk over the friends reads
// at once.
struct Settings : ServiceAddresses {
    int scanParallel = 4;
};

// The range of scan-parallel.
inline constexpr int kMinScanParallel = 1;
inline constexpr int kMaxScanParallel = 32;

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
//   --scan-parallel N       friends' pages read at once by the scan and the
//                           details, 1 to 32 (1: one at a time)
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
// image-server, catalogue-server) and "scan-parallel = N" over `base`; "#"
// starts a comment. A missing
// file leaves `base` as it is; a line that is not understood gives no result
// and a message naming the line.
std::optional<Settings> readSettingsFile(const std::string& path, const Settings& base,
                                         std::string& error);

// The usage text that --help prints.
std::string usageText();
