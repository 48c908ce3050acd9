#pragma once

#include <string>

#include "world/model.h"
#include "world/state.h"

namespace world {

struct CommandLine {
    WorldSetup setup;
    ServerOptions server;
    double lifetimeSeconds = 0; // 0: serve until killed
    bool help = false;
    bool version = false;
    std::string error; // not empty: the arguments were not understood
};

CommandLine parseCommandLine(int argc, char** argv);

// The texts of --help and --version, each ending in a line break.
std::string usageText();
std::string versionText();

} // namespace world
