/*
 * Runs a command through popen, reads its output to end of file, then lets pclose wait for it; the
 * status stays -1 unless the command exited normally.
 */
#include "tests/tools/run_program.h"

#include <cstdio>
#include <sys/wait.h>

ProgramRun runProgram(const std::string& command) {
    ProgramRun result;
    FILE* pipe = popen(command.c_str(), "r");
    // With no pipe, the result keeps status -1 and empty output.
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, got);
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}
