/*
 * Starts the world program as a child process with its standard output on a pipe and learns its
 * port from the first line it prints. The destructor stops and reaps the child, and residentMiB
 * reads its memory from /proc while it runs.
 */
#include "benchmarks/support/world_process.h"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

WorldProcess::WorldProcess(const std::string& program, const std::vector<std::string>& options) {
    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 leaves the choice of port to the world, which is why it is read back from the output.
    std::vector<std::string> args = {program, "--port", "0", "--test", "--password", "secret"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Only the read end stays open in the parent, so reads see end of file once the child has
    // gone.
    close(out[1]);
    // The first line names the address; the few lines after it stay unread
    // in the pipe until the world ends.
    output_ = fdopen(out[0], "r");
    char line[256];
    // port_ and url_ stay at -1 and empty when the first line is missing or has another form.
    if (output_ && std::fgets(line, sizeof line, output_) &&
        std::sscanf(line, "listening on http://127.0.0.1:%d", &port_) == 1)
        url_ = "http://127.0.0.1:" + std::to_string(port_);
}

WorldProcess::~WorldProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (output_)
        std::fclose(output_);
}

double WorldProcess::residentMiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            // VmRSS is given in kB, so 204800 becomes 200 MiB; 0 comes back when the file cannot
            // be read or has no such line.
            return kib / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}
