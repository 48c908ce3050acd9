#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

// A voxa-world process of the benchmark's own on a free loopback port, in
// test mode with the password "secret"; `options` are further options of the
// world. Stopped when the object goes.
class WorldProcess {
public:
    WorldProcess(const std::string& program, const std::vector<std::string>& options);
    ~WorldProcess();
    WorldProcess(const WorldProcess&) = delete;
    WorldProcess& operator=(const WorldProcess&) = delete;

    // "http://127.0.0.1:PORT", empty when the world did not start.
    const std::string& url() const { return url_; }
    int port() const { return port_; }
    // Resident memory in MiB, from /proc.
    double residentMiB() const;

private:
    pid_t pid_ = -1;
    int port_ = -1;
    std::string url_;
    FILE* output_ = nullptr;
};
