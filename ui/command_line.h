#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/settings.h"

// What the assistant's command line asks for.
struct AssistantCommandLine {
    ServerChoices servers;
    std::optional<int> scanParallel; // set: wins over the settings file
    std::string screenshotDirectory; // not empty: render every window there and exit
    bool headless = false;           // run without windows as `account`
    std::string account;
    bool passwordStdin = false; // the password is the first line of standard input
    std::optional<int> minuteMs; // trial runs: the automation's minute in real ms
    int64_t runMinutes = 0;      // headless trial runs: end after so many minutes; 0 never
    bool help = false;
    bool version = false;
};

// Reads the program's arguments, its name first:
//   --server URL            all four services at one address
//   --login-server URL, --game-server URL, --image-server URL,
//   --catalogue-server URL  one service (wins over --server, whatever the order)
//   --scan-parallel N       friends' pages read at once, 1 to 32 (scanParallelValue)
//   --screenshot DIR        render each window to DIR/<window>.png and exit
//   --headless --account N [--password-stdin]
//                           run without windows, signed in as account N (digits)
//   --minute-ms N           trial runs: a minute of the automation lasts N ms
//                           (20 to 60000)
//   --run-minutes N         with --headless: end after N minutes of the
//                           automation's clock
//   -h, --help; -v, --version
// An option may also be written --option=VALUE, or with one dash. Unknown
// options, missing values, any other argument and an address that
// serviceBaseUrl refuses give no result and a message. --help or --version
// anywhere before a "--" is answered, whatever else the line holds.
std::optional<AssistantCommandLine> parseAssistantCommandLine(const std::vector<std::string>& args,
                                                              std::string& error);

// What --help and --version print, each ending in a line break.
std::string assistantHelpText();
std::string assistantVersionText();
