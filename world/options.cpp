/*
 * Turns the program's arguments into a CommandLine of world setup and server options, and supplies
 * the help and version texts. Each option that takes a value is looked up by name in a table whose
 * entry parses and range-checks the value and stores it; a value it refuses becomes the line's
 * error. Parsing stops at the first error. After the loop, checks across options require test mode
 * for faults, keep the demo accounts within kLastAccount, and cap demo players times friends.
 * Callers must look at error before trusting the rest.
 */
#include "world/options.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "world/markup.h"

namespace world {

namespace {

// A non-negative decimal of at most one million, or nothing. strtod must consume the whole text,
// so "2.5" gives 2.5 while "2.5x" stops at the x and is refused; !(value >= 0) also refuses NaN,
// which compares false with everything.
std::optional<double> parseDecimal(const std::string& text) {
    // On empty text strtod would stop at once with end on the terminator and yield 0, so empty is
    // refused here first.
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(value >= 0) || value > 1e6)
        return std::nullopt;
    return value;
}

// A whole number from lo to hi, or nothing.
std::optional<int64_t> numberIn(const std::string& text, int64_t lo, int64_t hi) {
    // parseNumber decides what counts as a whole number; out of range gives nothing, so --port
    // 70000 is a bad value rather than a clamped one.
    auto number = parseNumber(text);
    return number && *number >= lo && *number <= hi ? number : std::nullopt;
}

// Sets the target when there is a value; false when there is none.
template <typename Target, typename Value> bool assign(std::optional<Value> value, Target& target) {
    // The cast happens only after the range check, so the ranges in the table are what bound each
    // field.
    if (value)
        target = static_cast<Target>(*value);
    return value.has_value();
}

// The options that take a value, each with what it sets. set() is false when
// the value is not one the option takes.
struct ValueOption {
    const char* name;
    bool (*set)(CommandLine& line, const std::string& value);
};
constexpr int64_t kAnyNumber = 999999999999999999;
// Cap on demo players times friends, checked after the loop; with 1000 demo players it allows at
// most 10000 friends.
constexpr int64_t kMostFriendships = 10000000;
// Highest account number any demo player may get: --player alone is bounded by it here, and
// --player plus --players minus one is checked against it after parsing.
constexpr int64_t kLastAccount = 4294967294LL; // of the demo players
// Looked up by exact name; an option given twice is parsed twice and the later value wins, except
// --fault, whose rules accumulate.
constexpr ValueOption kValueOptions[] = {
    {"--host",
     [](CommandLine& l, const std::string& v) { return assign(std::optional(v), l.server.host); }},
    {"--port", [](CommandLine& l,
                  const std::string& v) { return assign(numberIn(v, 0, 65535), l.server.port); }},
    {"--seed",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 0, kAnyNumber), l.setup.seed);
     }},
    {"--friends",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 0, 99999), l.setup.friends);
     }},
    {"--player",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 10000, kLastAccount), l.setup.player);
     }},
    {"--players",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 1, 1000), l.setup.players);
     }},
    {"--password",
     [](CommandLine& l, const std::string& v) {
         // An empty value is a bad value, so the password is never set to empty from here.
         return assign(v.empty() ? std::nullopt : std::optional(v), l.setup.password);
     }},
    {"--speed",
     [](CommandLine& l, const std::string& v) { return assign(parseDecimal(v), l.setup.speed); }},
    {"--challenge-every",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 0, 1000000), l.server.challengeEvery);
     }},
    {"--latency-ms",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 0, 60000), l.server.latencyMs);
     }},
    {"--session-minutes",
     [](CommandLine& l, const std::string& v) {
         return assign(numberIn(v, 0, 10000000), l.server.sessionMinutes);
     }},
    {"--fault",
     [](CommandLine& l, const std::string& v) {
         // Each accepted rule is appended, so --fault may be repeated; whether faults are allowed
         // at all is checked once the loop ends.
         auto rule = parseFaultRule(v);
         if (rule)
             l.server.faults.push_back(std::move(*rule));
         return rule.has_value();
     }},
    {"--lifetime", [](CommandLine& l,
                      const std::string& v) { return assign(parseDecimal(v), l.lifetimeSeconds); }},
};

} // namespace

std::string usageText() {
    return "usage: voxa-world [options]\n"
           "Serves the game's login, game, image and catalogue paths on one address.\n"
           "  --host ADDR            address to listen on (default 127.0.0.1)\n"
           "  --port N               port; 0 takes any free port (default 18765)\n"
           "  --seed N               same seed, same world (default 1)\n"
           "  --friends N            friends of the demo players, 0 to 99999 (default 20)\n"
           "  --player UIN           the first demo player's account number (default 100001)\n"
           "  --players N            demo players, 1 to 1000, numbered from --player on;\n"
           "                         friends of one another, they share the friends;\n"
           "                         N times --friends at most 10000000 (default 1)\n"
           "  --password PW          the demo players' password (default: a random one)\n"
           "  --speed X              game minutes per real minute, 0 stops the clock (default 1)\n"
           "  --challenge-every N    every Nth park and ticket asks for a verification code;\n"
           "                         0 never (default 0)\n"
           "  --latency-ms N         every reply waits N milliseconds before it is sent,\n"
           "                         as over a real network (default 0)\n"
           "  --session-minutes N    a sign-in ends N game minutes after it was made; game\n"
           "                         requests then answer code -1004 until the player\n"
           "                         signs in again; 0 never, up to 10000000 (default 1440)\n"
           "  --test                 test mode: every verification code is ABCD,\n"
           "                         POST /world/advance?minutes=N moves the game clock,\n"
           "                         GET /world/stats?player=UIN counts what the player\n"
           "                         did (sign-ins, ended sessions, commands applied)\n"
           "  --fault RULE           test mode: damage replies, RULE being\n"
           "                         MODE[:PATH-PREFIX][@EVERY] with MODE one of truncate,\n"
           "                         garbage, huge, stall, drip, status500, gbk, empty,\n"
           "                         close; every matching request, or every EVERYth;\n"
           "                         may be repeated (POST /world/fault?rule=... changes\n"
           "                         them while the world runs)\n"
           "  --lifetime S           stop serving after S seconds (default: never)\n"
           "  --help                 this text\n"
           "  --version              the program's version\n";
}

std::string versionText() {
    return std::string("voxa-world ") + VOXA_VERSION + "\n";
}

// Arguments are read left to right from argv[1]; --help, --version and --test take no value and do
// not end parsing, so "--help --port x" still reports the bad port.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        if (arg == "--version") {
            line.version = true;
            continue;
        }
        if (arg == "--test") {
            line.server.testMode = true;
            continue;
        }
        // Every other argument takes the next one as its value before its name is looked up: an
        // unknown option last on the line gets this message, and one earlier swallows the argument
        // after it.
        if (i + 1 >= argc) {
            line.error = "unknown option or missing value: " + arg;
            break;
        }
        std::string value = argv[++i];
        auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                   [&arg](const ValueOption& o) { return arg == o.name; });
        if (option == std::end(kValueOptions))
            line.error = "unknown option: " + arg;
        else if (!option->set(line, value))
            line.error = "bad value for " + arg + ": " + value;
    }
    // These checks run only when every option parsed, so they see the final values, including the
    // ones CommandLine starts with for options not given.
    if (line.error.empty() && !line.server.faults.empty() && !line.server.testMode)
        line.error = "--fault needs --test";
    // For example, --player 4294967000 --players 1000 numbers the last demo player 4294967999,
    // past kLastAccount, so the line is refused; players is widened to uint64 before the sum.
    if (line.error.empty() &&
        line.setup.player + static_cast<uint64_t>(line.setup.players) - 1 > kLastAccount)
        line.error =
            "--player and --players number demo players past " + std::to_string(kLastAccount);
    // Every demo player is a friend of every friend: the links grow with the
    // product, and a world of a billion would not fit in memory.
    if (line.error.empty() &&
        static_cast<int64_t>(line.setup.players) * line.setup.friends > kMostFriendships)
        line.error = "--players times --friends is more than " + std::to_string(kMostFriendships);
    return line;
}

} // namespace world
