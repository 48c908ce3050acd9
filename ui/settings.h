#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/services.h"

// The addresses of the game's four services, as start-up hands them to the
// game operations, and how many friends' pages the scan and the friend list's
// details read at once.
struct Settings : ServiceAddresses {
    int scanParallel = 4;
};

inline constexpr const char* kDefaultServer = "http://127.0.0.1:18765";

Settings defaultSettings();

// Service addresses chosen by name, the way the settings file's lines and the
// command line's options give them: "server" for all four services, or
// "login-server", "game-server", "image-server" or "catalogue-server" for one,
// which wins over "server" whatever the order. A later choice under a name
// replaces an earlier one.
class ServerChoices {
public:
    static constexpr std::array<std::string_view, 5> kNames = {
        "server", "login-server", "game-server", "image-server", "catalogue-server"};

    // Whether `name` is one of kNames.
    static bool knows(std::string_view name);

    // Takes the address under one of kNames; false for any other name.
    bool choose(std::string_view name, std::string address);

    // `base` with the chosen addresses in place.
    Settings over(const Settings& base) const;

private:
    std::array<std::optional<std::string>, kNames.size()> chosen_;
};

// A service's base address as written: "http://", a host and nothing that is
// not printable ASCII; trailing slashes go, so that paths can be appended as
// they are. Anything else gives no result and a message in `error`. The game
// services speak plain HTTP, so an https:// address is refused as such.
std::optional<std::string> serviceBaseUrl(std::string_view address, std::string& error);

// The number of pages read at once as written, from the settings file's
// "scan-parallel = N" or the command line's --scan-parallel N: a whole number
// from 1 (one at a time) to 32. Anything else gives no result and a message in
// `error`.
inline constexpr int kMaxScanParallel = 32;
std::optional<int> scanParallelValue(std::string_view text, std::string& error);

// The settings file: $XDG_CONFIG_HOME/voxa-assistant/settings.conf (or
// ~/.config/voxa-assistant/settings.conf).
std::string settingsFilePath();

// Reads "name = URL" lines (the names of ServerChoices) and "scan-parallel =
// N" over `base`; "#" starts a comment. A missing file leaves `base` as it is; a line that is not
// understood gives no result and a message naming the line.
std::optional<Settings> readSettingsFile(const std::string& path, const Settings& base,
                                         std::string& error);
