#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the game services live. Each is a base URL ("http://host:port")
// without a trailing slash; all four default to a voxa-world on this machine.
struct Settings {
    std::string loginServer;
    std::string gameServer;
    std::string imageServer;
    std::string catalogueServer;
};

inline constexpr const char* kDefaultServer = "http://127.0.0.1:8080";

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
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

// The usage text that --help prints.
std::string usageText();
