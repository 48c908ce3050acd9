#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/command_pacer.h"
#include "game/services.h"

// The addresses of the game's four services, as start-up hands them to the
// game operations, the HTTP proxy that carries every request ("host:port",
// empty: none), how many friends' pages the scan and the friend list's
// details read at once, and the gap between the game's commands.
struct Settings : ServiceAddresses {
    std::string proxy = {};
    int scanParallel = 4;
    CommandGap commandGap = {};
    // The length of the automation's minute in real milliseconds: the
    // wall's by default, shorter for a trial run that covers days in
    // minutes (the command line's --minute-ms).
    int minuteMs = 60000;
    // The days of activity records the store keeps ("log-days = N").
    int logDays = 90;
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

// An HTTP proxy as written: "host:port" ("http://" may stand in front), the
// host of letters, digits, dots, dashes or a bracketed IPv6 address, the
// port from 1 to 65535; "" for none. Anything else gives no result and a
// message in `error`.
std::optional<std::string> proxyAddress(std::string_view text, std::string& error);

// The gap between the game's commands as written, from the settings file's
// "command-gap = ...": "MIN-MAX" or a single number, milliseconds from 0 to
// 60000; "0" switches the pacing off. Anything else gives no result and a
// message in `error`.
inline constexpr int kMaxCommandGapMs = 60000;
std::optional<CommandGap> commandGapValue(std::string_view text, std::string& error);

inline constexpr int kMaxLogDays = 36500;

// The settings file: $XDG_CONFIG_HOME/voxa-assistant/settings.conf (or
// ~/.config/voxa-assistant/settings.conf).
std::string settingsFilePath();

// Reads "name = URL" lines (the names of ServerChoices), "proxy = host:port",
// "scan-parallel = N", "command-gap = MIN-MAX" and "log-days = N" (1 to
// kMaxLogDays) over `base`; "#" starts a
// comment. A missing file leaves `base` as it is; a line that is not
// understood gives no result and a message naming the line.
std::optional<Settings> readSettingsFile(const std::string& path, const Settings& base,
                                         std::string& error);

// Writes the four service addresses and the proxy (none: no line) into the
// settings file, in place of the lines that named any of them; every other
// line stays as it was. The file and its folder are made when missing; the
// new file is written to the disk under a fresh name beside the old one and
// then replaces it whole, so a crash or a full disk leaves one or the other.
// False, with a message, when it cannot be written.
bool writeServerSettings(const std::string& path, const ServiceAddresses& addresses,
                         const std::string& proxy, std::string& error);
