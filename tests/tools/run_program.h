#pragma once

#include <string>

struct ProgramRun {
    int status = -1; // -1 when the program did not exit by itself
    std::string out;
};

// Runs a shell command and waits for it: its exit status and what it wrote on
// standard output. Standard error goes where the command sends it.
ProgramRun runProgram(const std::string& command);
