#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "ui/settings.h"

namespace {

TEST(CommandLine, ServersFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        Settings expected;
    } cases[] = {
        {{}, defaultSettings()},
        {{"--server", "http://127.0.0.1:5000/"},
         {"http://127.0.0.1:5000", "http://127.0.0.1:5000", "http://127.0.0.1:5000",
          "http://127.0.0.1:5000"}},
        // A single service wins over --server whichever comes first.
        {{"--game-server=http://g:1", "--server", "http://all:2", "--image-server",
          "https://i:3//"},
         {"http://all:2", "http://g:1", "https://i:3", "http://all:2"}},
        {{"--login-server", "http://l", "--catalogue-server", "http://c"},
         {"http://l", kDefaultServer, kDefaultServer, "http://c"}},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<CommandLine> line = parseCommandLine(c.args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->settings.loginServer, c.expected.loginServer);
        EXPECT_EQ(line->settings.gameServer, c.expected.gameServer);
        EXPECT_EQ(line->settings.imageServer, c.expected.imageServer);
        EXPECT_EQ(line->settings.catalogueServer, c.expected.catalogueServer);
        EXPECT_FALSE(line->help);
        EXPECT_TRUE(line->screenshotDirectory.empty());
    }
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        std::string messagePart;
    } cases[] = {
        {{"--port", "80"}, "unknown option --port"},
        {{"server"}, "unknown option server"},
        {{"--server"}, "needs a value"},
        {{"--server", "ftp://x"}, "not an http:// or https:// address"},
        {{"--server", "http://"}, "not an http"},
        {{"--game-server=http://a b"}, "not an http"},
        {{"--screenshot="}, "needs a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.messagePart;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

TEST(CommandLine, ScanParallel) {
    struct Case {
        std::vector<std::string> args;
        int expected; // 0: refused
    } cases[] = {
        {{}, 4},
        {{"--scan-parallel", "1"}, 1},
        {{"--scan-parallel=32"}, 32},
        {{"--scan-parallel", "0"}, 0},
        {{"--scan-parallel", "33"}, 0},
        {{"--scan-parallel", "4x"}, 0},
        {{"--scan-parallel="}, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<CommandLine> line = parseCommandLine(c.args, error);
        ASSERT_EQ(line.has_value(), c.expected != 0) << ::testing::PrintToString(c.args);
        if (line)
            EXPECT_EQ(line->settings.scanParallel, c.expected);
        else
            EXPECT_NE(error.find("1 to 32"), std::string::npos) << error;
    }
}

TEST(CommandLine, HelpAndScreenshots) {
    std::string error;
    std::optional<CommandLine> line =
        parseCommandLine({"--screenshot", "out/dir", "--help"}, error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->help);
    EXPECT_EQ(line->screenshotDirectory, "out/dir");
}

} // namespace

namespace {

TEST(SettingsFile, ReadsAddressesUnderTheCommandLine) {
    const std::string path = ::testing::TempDir() + "voxa-settings-test.conf";
    struct Case {
        const char* file;
        bool ok;
        const char* game;
        const char* login;
    } cases[] = {
        {"", true, kDefaultServer, kDefaultServer},
        {"# comment\nserver = http://h:1/\n", true, "http://h:1", "http://h:1"},
        {"login-server=http://l:2\nserver = http://h:1\n", true, "http://h:1", "http://l:2"},
        {"server = ftp://x\n", false, "", ""},
        {"scan-parallel = 0\n", false, "", ""},
        {"colour = blue\n", false, "", ""},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(path);
            out << c.file;
        }
        std::string error;
        std::optional<Settings> settings = readSettingsFile(path, defaultSettings(), error);
        ASSERT_EQ(settings.has_value(), c.ok) << c.file;
        if (!c.ok) {
            EXPECT_NE(error.find(":1:"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(settings->gameServer, c.game) << c.file;
        EXPECT_EQ(settings->loginServer, c.login) << c.file;
    }
    std::remove(path.c_str());

    std::string error;
    EXPECT_TRUE(readSettingsFile(path, defaultSettings(), error)) << "a missing file is no error";
    {
        std::ofstream out(path);
        out << "scan-parallel = 8 # over a slow network\n";
    }
    std::optional<Settings> fromFile = readSettingsFile(path, defaultSettings(), error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->scanParallel, 8);
    std::optional<CommandLine> over = parseCommandLine({"--scan-parallel", "2"}, error, *fromFile);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->settings.scanParallel, 2);
    std::remove(path.c_str());

    Settings base = defaultSettings();
    base.gameServer = "http://from-file:1";
    std::optional<CommandLine> line =
        parseCommandLine({"--login-server", "http://l:2"}, error, base);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->settings.gameServer, "http://from-file:1");
    EXPECT_EQ(line->settings.loginServer, "http://l:2");
}

} // namespace
