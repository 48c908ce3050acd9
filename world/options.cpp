#include "world/options.h"

#include <cstdlib>
#include <optional>

#include "world/markup.h"

namespace world {

namespace {

std::optional<double> parseDecimal(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(value >= 0) || value > 1e6)
        return std::nullopt;
    return value;
}

} // namespace

std::string usageText() {
    return "usage: voxa-world [options]\n"
           "Serves the game's login, game, image and catalogue paths on one address.\n"
           "  --host ADDR            address to listen on (default 127.0.0.1)\n"
           "  --port N               port; 0 takes any free port (default 18765)\n"
           "  --seed N               same seed, same world (default 1)\n"
           "  --friends N            friends of the demo player, 0 to 99999 (default 20)\n"
           "  --player UIN           the demo player's account number (default 100001)\n"
           "  --password PW          the demo player's password (default: a random one)\n"
           "  --speed X              game minutes per real minute, 0 stops the clock (default 1)\n"
           "  --challenge-every N    every Nth park and ticket asks for a verification code;\n"
           "                         0 never (default 0)\n"
           "  --latency-ms N         every reply waits N milliseconds before it is sent,\n"
           "                         as over a real network (default 0)\n"
           "  --test                 test mode: every verification code is ABCD, and\n"
           "                         POST /world/advance?minutes=N moves the game clock\n"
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
    return "voxa-world 1.0\n";
}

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
        if (i + 1 >= argc) {
            line.error = "unknown option or missing value: " + arg;
            break;
        }
        std::string value = argv[++i];
        auto number = parseNumber(value);
        auto bad = [&] { line.error = "bad value for " + arg + ": " + value; };
        if (arg == "--host") {
            line.server.host = value;
        } else if (arg == "--port") {
            if (!number || *number > 65535)
                bad();
            else
                line.server.port = static_cast<int>(*number);
        } else if (arg == "--seed") {
            if (!number)
                bad();
            else
                line.setup.seed = static_cast<uint64_t>(*number);
        } else if (arg == "--friends") {
            if (!number || *number > 99999)
                bad();
            else
                line.setup.friends = static_cast<int>(*number);
        } else if (arg == "--player") {
            if (!number || *number < 10000 || *number > 4294967294LL)
                bad();
            else
                line.setup.player = static_cast<uint64_t>(*number);
        } else if (arg == "--password") {
            if (value.empty())
                bad();
            else
                line.setup.password = value;
        } else if (arg == "--speed") {
            auto speed = parseDecimal(value);
            if (!speed)
                bad();
            else
                line.setup.speed = *speed;
        } else if (arg == "--challenge-every") {
            if (!number || *number > 1000000)
                bad();
            else
                line.server.challengeEvery = static_cast<int>(*number);
        } else if (arg == "--latency-ms") {
            if (!number || *number > 60000)
                bad();
            else
                line.server.latencyMs = static_cast<int>(*number);
        } else if (arg == "--fault") {
            auto rule = parseFaultRule(value);
            if (!rule)
                bad();
            else
                line.server.faults.push_back(std::move(*rule));
        } else if (arg == "--lifetime") {
            auto seconds = parseDecimal(value);
            if (!seconds)
                bad();
            else
                line.lifetimeSeconds = *seconds;
        } else {
            line.error = "unknown option: " + arg;
        }
    }
    if (line.error.empty() && !line.server.faults.empty() && !line.server.testMode)
        line.error = "--fault needs --test";
    return line;
}

} // namespace world
