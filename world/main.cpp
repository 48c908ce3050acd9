#include <chrono>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <thread>

#include "world/captcha_png.h"
#include "world/options.h"
#include "world/server.h"

using namespace world;

int main(int argc, char** argv) {
    // Big replies are built by whichever worker serves the request. With
    // glibc's sliding threshold a freed page of megabytes would stay in that
    // worker's arena; a fixed one hands such buffers back to the system.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // A client that hangs up early must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    CommandLine line = parseCommandLine(argc, argv);
    if (line.help || line.version) {
        std::fputs((line.help ? usageText() : versionText()).c_str(), stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "voxa-world: %s\n%s", line.error.c_str(), usageText().c_str());
        return 2;
    }
    // Without a password the demo accounts get a fresh one each run; it is
    // printed below, the only place it appears.
    if (line.setup.password.empty())
        line.setup.password = randomCaptchaCode() + randomCaptchaCode();

    WorldServer server(line.setup, line.server);
    int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "voxa-world: cannot listen on %s:%d\n", line.server.host.c_str(),
                     line.server.port);
        return 1;
    }
    std::vector<uint64_t> players, newcomers;
    server.withWorld([&](World& world) {
        for (uint32_t p = 0; p < world.demoPlayerCount(); ++p)
            players.push_back(world.player(p).uin);
        for (uint32_t p : world.playersWithoutLot())
            newcomers.push_back(world.player(p).uin);
    });
    std::printf("listening on http://%s:%d\n", line.server.host.c_str(), port);
    std::fflush(stdout);
    for (uint64_t uin : players)
        std::printf("player %llu\n", static_cast<unsigned long long>(uin));
    std::printf("password %s\n", line.setup.password.c_str());
    for (uint64_t uin : newcomers)
        std::printf("player without a lot %llu (same password)\n",
                    static_cast<unsigned long long>(uin));
    std::fflush(stdout);

    if (line.lifetimeSeconds > 0) {
        server.start();
        std::this_thread::sleep_for(std::chrono::duration<double>(line.lifetimeSeconds));
        server.stop();
        return 0;
    }
    server.run();
    return 0;
}
