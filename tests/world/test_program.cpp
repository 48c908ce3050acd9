/*
 * Tests the world program itself. parseCommandLine is fed argument lists built like argv, and the
 * accepted values, defaults and refusals are checked, along with usageText naming every option.
 * The binary is then run for --help and --version, and finally started as a server whose first
 * output lines, its address and the demo accounts, are read before one of those accounts signs in.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>

#include "game/friends_protocol.h"
#include "tests/support/world_fixture.h"
#include "world/options.h"

using namespace world;

namespace {

// The program name is put first as argv[0]. The pointers point into `args`, which stays alive for
// the whole call.
CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "voxa-world");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsEveryOptionAndRefusesBadValues) {
    CommandLine line = parse({"--port", "0", "--seed", "42", "--friends", "99999", "--player",
                              "123456", "--password", "pw", "--speed", "2.5", "--challenge-every",
                              "3", "--test", "--lifetime", "1.5", "--latency-ms", "40"});
    EXPECT_TRUE(line.error.empty()) << line.error;
    EXPECT_EQ(line.server.port, 0);
    EXPECT_EQ(line.setup.seed, 42u);
    EXPECT_EQ(line.setup.friends, 99999);
    EXPECT_EQ(line.setup.player, 123456u);
    EXPECT_EQ(line.setup.password, "pw");
    EXPECT_DOUBLE_EQ(line.setup.speed, 2.5);
    EXPECT_EQ(line.server.challengeEvery, 3);
    EXPECT_TRUE(line.server.testMode);
    EXPECT_DOUBLE_EQ(line.lifetimeSeconds, 1.5);
    EXPECT_EQ(line.server.latencyMs, 40);
    EXPECT_EQ(line.server.host, "127.0.0.1");
    EXPECT_EQ(line.setup.players, 1);
    EXPECT_EQ(parse({"--players", "1000"}).setup.players, 1000);
    // Account 4294967293 with two demo players uses 4294967293 and 4294967294, plus 4294967295 for
    // the player without a lot, so it still fits in 32 bits. Starting at 4294967294 would need
    // 4294967296 and is refused below.
    EXPECT_EQ(parse({"--players", "2", "--player", "4294967293"}).error, "");
    EXPECT_EQ(line.server.sessionMinutes, 1440);
    EXPECT_EQ(parse({"--session-minutes", "0"}).server.sessionMinutes, 0);
    EXPECT_EQ(parse({"--session-minutes", "10000000"}).server.sessionMinutes, 10000000);

    // The refused ranges are: friends up to 99999, ports up to 65535, latency from 0 to 60000,
    // session minutes from 0 to 10000000, and players from 1 to 1000. A player account as short as
    // 12 is refused, and so is a whole-number option given a fraction.
    const std::vector<std::vector<std::string>> bad = {
        {"--friends", "100000"},
        {"--friends", "-1"},
        {"--port", "65536"},
        {"--port", "x"},
        {"--speed", "-1"},
        {"--speed", "fast"},
        {"--player", "12"},
        {"--password", ""},
        {"--seed"},
        {"--bogus", "1"},
        {"--challenge-every", "1.5"},
        {"--latency-ms", "60001"},
        {"--latency-ms", "-5"},
        {"--session-minutes", "10000001"},
        {"--session-minutes", "-1"},
        {"--players", "0"},
        {"--players", "1001"},
        {"--players", "101", "--friends", "99999"},
        {"--players", "2", "--player", "4294967294"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(parse(args).error.empty()) << args[0];

    for (const char* option : {"--port", "--seed", "--friends", "--player", "--password", "--speed",
                               "--challenge-every", "--test", "--host", "--lifetime", "--version",
                               "--latency-ms", "--session-minutes", "--players"})
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
}

TEST(Program, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const char* option : {"--help", "--version"}) {
        // Standard error is thrown away, so the text compared must have come on standard output
        // alone.
        std::string command = std::string(VOXA_WORLD_BINARY) + " " + option + " 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_TRUE(out);
        std::string text;
        char buffer[256];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, out))
            text.append(buffer, n);
        int status = pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << option;
        EXPECT_EQ(text, std::string(option) == "--help" ? usageText() : versionText());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << option;
    }
}

TEST(Program, PrintsItsAddressFirstThenTheDemoAccountsAndServes) {
    // The world would live a minute, far longer than a busy machine needs for
    // the requests below; it is ended as soon as the test is done with it. The
    // shell prints its process id, which the world takes over by exec.
    std::string command =
        std::string("echo $$; exec ") + VOXA_WORLD_BINARY +
        " --port 0 --test --friends 5 --player 123456 --players 2 --password pw --lifetime 60";
    pid_t pid = 0;
    // The world is signalled before pclose, because pclose waits for the child to end.
    auto end = [&pid](FILE* f) {
        if (pid > 0)
            kill(pid, SIGTERM);
        return pclose(f);
    };
    std::unique_ptr<FILE, decltype(end)> out(popen(command.c_str(), "r"), end);
    ASSERT_TRUE(out);
    char line[256];
    ASSERT_TRUE(std::fgets(line, sizeof line, out.get()));
    // The first line is the shell's process id, which the world keeps after exec.
    pid = static_cast<pid_t>(std::atol(line));
    ASSERT_GT(pid, 0) << line;
    ASSERT_TRUE(std::fgets(line, sizeof line, out.get()));
    int port = 0;
    char rest[8] = {};
    // The %7[^x] conversion captures whatever follows the port, and the check below requires it to
    // be just the newline.
    ASSERT_EQ(std::sscanf(line, "listening on http://127.0.0.1:%d%7[^x]", &port, rest), 2) << line;
    EXPECT_STREQ(rest, "\n");
    EXPECT_GT(port, 0);
    ASSERT_TRUE(std::fgets(line, sizeof line, out.get()));
    EXPECT_STREQ(line, "player 123456\n");
    ASSERT_TRUE(std::fgets(line, sizeof line, out.get()));
    EXPECT_STREQ(line, "player 123457\n");
    ASSERT_TRUE(std::fgets(line, sizeof line, out.get()));
    EXPECT_STREQ(line, "password pw\n");
    ASSERT_TRUE(std::fgets(line, sizeof line, out.get()));
    // The player without a lot gets the next account after the demo players: 123456 + 2 = 123458.
    EXPECT_STREQ(line, "player without a lot 123458 (same password)\n");

    GameClient me(port);
    ASSERT_TRUE(me.signIn("123457", "pw"));
    // A world started with five friends and two demo players lists seven user records for the
    // second demo player.
    EXPECT_EQ(records(me.get(kFriendListPath), "<user", "</user>").size(), 7u);
}

} // namespace
