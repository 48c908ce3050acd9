#include "ui/settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "text/support.h"

Settings defaultSettings() {
    Settings settings;
    settings.loginServer = kDefaultServer;
    settings.gameServer = kDefaultServer;
    settings.imageServer = kDefaultServer;
    settings.catalogueServer = kDefaultServer;
    return settings;
}

std::optional<int> scanParallelValue(std::string_view text, std::string& error) {
    int value = 0;
    bool valid = !text.empty() && text.size() <= 2;
    for (char c : text) {
        valid = valid && c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
    }
    if (!valid || value < 1 || value > kMaxScanParallel) {
        error = "\"" + std::string(text) + "\" is not a number from 1 to " +
                std::to_string(kMaxScanParallel);
        return std::nullopt;
    }
    return value;
}

bool ServerChoices::knows(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool ServerChoices::choose(std::string_view name, std::string address) {
    for (size_t k = 0; k < kNames.size(); ++k) {
        if (name == kNames[k]) {
            chosen_[k] = std::move(address);
            return true;
        }
    }
    return false;
}

Settings ServerChoices::over(const Settings& base) const {
    Settings settings = base;
    std::string* services[] = {&settings.loginServer, &settings.gameServer, &settings.imageServer,
                               &settings.catalogueServer};
    for (size_t k = 0; k < std::size(services); ++k) {
        if (const std::optional<std::string>& own = chosen_[k + 1])
            *services[k] = *own;
        else if (chosen_[0])
            *services[k] = *chosen_[0];
    }
    return settings;
}

std::optional<std::string> serviceBaseUrl(std::string_view address, std::string& error) {
    constexpr std::string_view scheme = "http://";
    // hostOfUrl would take "https" for the host of such an address.
    if (equalsIgnoringCase(address.substr(0, 8), "https://")) {
        error = "\"" + std::string(address) +
                "\": only http:// is served; the game services speak plain HTTP";
        return std::nullopt;
    }
    bool valid = address.starts_with(scheme) && address.size() > scheme.size() &&
                 address[scheme.size()] != '/';
    for (char c : address) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            valid = false;
    }
    if (!valid) {
        error = "\"" + std::string(address) + "\" is not an http:// address";
        return std::nullopt;
    }
    while (address.back() == '/')
        address.remove_suffix(1);
    return std::string(address);
}

std::string settingsFilePath() {
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        return {};
    return folder + "/voxa-assistant/settings.conf";
}

std::optional<Settings> readSettingsFile(const std::string& path, const Settings& base,
                                         std::string& error) {
    std::ifstream in(path);
    if (!in)
        return base;
    ServerChoices choices;
    std::optional<int> scanParallel;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        constexpr std::string_view blanks = " \t\r";
        std::string_view text =
            trimSpaces(std::string_view(line).substr(0, line.find('#')), blanks);
        if (text.empty())
            continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        size_t eq = text.find('=');
        std::string_view name = trimSpaces(text.substr(0, eq), blanks);
        if (eq != std::string_view::npos && name == "scan-parallel") {
            scanParallel = scanParallelValue(trimSpaces(text.substr(eq + 1), blanks), error);
            if (!scanParallel) {
                error = where + "scan-parallel: " + error;
                return std::nullopt;
            }
            continue;
        }
        if (eq == std::string_view::npos || !ServerChoices::knows(name)) {
            error = where + "expected \"server = http://host:port\" or one of login-server, " +
                    "game-server, image-server, catalogue-server, scan-parallel";
            return std::nullopt;
        }
        std::optional<std::string> url =
            serviceBaseUrl(trimSpaces(text.substr(eq + 1), blanks), error);
        if (!url) {
            error = where + error;
            return std::nullopt;
        }
        choices.choose(name, std::move(*url));
    }
    Settings settings = choices.over(base);
    if (scanParallel)
        settings.scanParallel = *scanParallel;
    return settings;
}
