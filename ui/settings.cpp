#include "ui/settings.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "text/support.h"

namespace {

// A base URL: http or https, a host, nothing that is not printable ASCII; the
// trailing slashes go so that paths can be appended as they are.
std::optional<std::string> baseUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return std::nullopt;
    if (rest.empty() || rest.front() == '/')
        return std::nullopt;
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return std::nullopt;
    }
    while (url.back() == '/')
        url.remove_suffix(1);
    return std::string(url);
}

} // namespace

Settings defaultSettings() {
    return {kDefaultServer, kDefaultServer, kDefaultServer, kDefaultServer};
}

std::string usageText() {
    return "usage: voxa-assistant [options]\n"
           "  --server URL             the login, game, image and catalogue services at one "
           "address\n"
           "  --login-server URL       the login service\n"
           "  --game-server URL        the game service\n"
           "  --image-server URL       the image service\n"
           "  --catalogue-server URL   the car catalogue service\n"
           "  --screenshot DIR         save a picture of every window in DIR and exit\n"
           "  --help                   show this text\n"
           "The same addresses may stand in " +
           settingsFilePath() +
           " as lines \"server = URL\" or \"game-server = URL\" and so on;\n"
           "the command line wins. Without either, every service is expected at " +
           std::string(kDefaultServer) + ".\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error, const Settings& base) {
    CommandLine line;
    line.settings = base;
    std::optional<std::string> shared;
    std::array<std::optional<std::string>, 4> single;
    constexpr std::array<std::string_view, 4> singleNames = {
        "--login-server", "--game-server", "--image-server", "--catalogue-server"};

    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }

        size_t which = singleNames.size();
        for (size_t k = 0; k < singleNames.size(); ++k) {
            if (name == singleNames[k])
                which = k;
        }
        bool known = name == "--server" || name == "--screenshot" || which < singleNames.size();
        if (!known) {
            error = "unknown option " + std::string(arg) + " (see --help)";
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = "option " + std::string(name) + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }

        if (name == "--screenshot") {
            if (value->empty()) {
                error = "option --screenshot needs a directory";
                return std::nullopt;
            }
            line.screenshotDirectory = std::string(*value);
            continue;
        }
        std::optional<std::string> url = baseUrl(*value);
        if (!url) {
            error = "option " + std::string(name) + ": \"" + std::string(*value) +
                    "\" is not an http:// or https:// address";
            return std::nullopt;
        }
        if (name == "--server")
            shared = std::move(url);
        else
            single[which] = std::move(url);
    }

    std::string* targets[] = {&line.settings.loginServer, &line.settings.gameServer,
                              &line.settings.imageServer, &line.settings.catalogueServer};
    for (size_t k = 0; k < single.size(); ++k) {
        if (single[k])
            *targets[k] = *single[k];
        else if (shared)
            *targets[k] = *shared;
    }
    return line;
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
    Settings settings = base;
    std::ifstream in(path);
    if (!in)
        return settings;
    const std::array<std::pair<std::string_view, std::string*>, 4> single = {{
        {"login-server", &settings.loginServer},
        {"game-server", &settings.gameServer},
        {"image-server", &settings.imageServer},
        {"catalogue-server", &settings.catalogueServer},
    }};
    std::array<bool, 4> named{};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = line;
        if (size_t hash = text.find('#'); hash != std::string_view::npos)
            text = text.substr(0, hash);
        auto trim = [](std::string_view t) { return trimSpaces(t, " \t\r"); };
        text = trim(text);
        if (text.empty())
            continue;
        size_t eq = text.find('=');
        std::string_view name = eq == std::string_view::npos ? text : trim(text.substr(0, eq));
        std::optional<std::string> url =
            eq == std::string_view::npos ? std::nullopt : baseUrl(trim(text.substr(eq + 1)));
        bool known = name == "server";
        for (const auto& entry : single)
            known = known || name == entry.first;
        if (!known || !url) {
            error = path + ":" + std::to_string(number) +
                    ": expected \"server = http://host:port\"" +
                    " or one of login-server, game-server, image-server, catalogue-server";
            return std::nullopt;
        }
        for (size_t k = 0; k < single.size(); ++k) {
            if (name == single[k].first) {
                *single[k].second = *url;
                named[k] = true;
            } else if (name == "server" && !named[k]) {
                *single[k].second = *url;
            }
        }
    }
    return settings;
}
