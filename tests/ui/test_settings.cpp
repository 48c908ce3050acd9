#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "ui/settings.h"

namespace {

TEST(ServiceBaseUrl, HttpOnlyWithoutTrailingSlashes) {
    const struct {
        const char* address;
        const char* expected; // nullptr: refused
        const char* messagePart;
    } cases[] = {
        {"http://127.0.0.1:5000/", "http://127.0.0.1:5000", ""},
        {"http://h:1/base//", "http://h:1/base", ""},
        // hostOfUrl would read "https" as the host of these.
        {"https://host:1", nullptr, "only http:// is served"},
        {"HTTPS://host:1/", nullptr, "only http:// is served"},
        {"ftp://x", nullptr, "not an http:// address"},
        {"http://", nullptr, "not an http:// address"},
        {"http:///path", nullptr, "not an http:// address"},
        {"http://a b", nullptr, "not an http:// address"},
        {"host:1", nullptr, "not an http:// address"},
    };
    for (const auto& c : cases) {
        std::string error;
        std::optional<std::string> url = serviceBaseUrl(c.address, error);
        // A refused case must leave a message containing messagePart, while the error of an
        // accepted case is not checked.
        if (!c.expected) {
            EXPECT_FALSE(url) << c.address;
            EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
        } else {
            EXPECT_EQ(url, c.expected);
        }
    }
}

TEST(ProxyAddress, HostAndPortOnly) {
    const struct {
        const char* text;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"", ""},
        {"proxy.example:3128", "proxy.example:3128"},
        {"http://10.0.0.1:80/", "10.0.0.1:80"},
        {"[fe80::1]:8080", "[fe80::1]:8080"},
        {"proxy.example", nullptr},
        {"proxy.example:0", nullptr},
        {"proxy.example:65536", nullptr},
        {":80", nullptr},
        {"https://p:443", nullptr},
        {"socks5://p:1080", nullptr},
        {"p q:1", nullptr},
        {"[zz]:1", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        std::optional<std::string> proxy = proxyAddress(c.text, error);
        if (c.expected)
            EXPECT_EQ(proxy, c.expected) << c.text;
        else
            EXPECT_FALSE(proxy) << c.text << " gave " << proxy.value_or("");
        // The error is empty exactly when the text is accepted, so the empty proxy also counts as
        // success.
        EXPECT_EQ(error.empty(), c.expected != nullptr) << c.text;
    }
}

TEST(ServerChoices, OneServiceWinsOverServerWhateverTheOrder) {
    ServerChoices choices;
    // game-server is chosen before "server" yet still wins for the game server. The two "server"
    // choices replace each other, so the last one, all:3, fills the other three services.
    EXPECT_TRUE(choices.choose("game-server", "http://g:1"));
    EXPECT_TRUE(choices.choose("server", "http://all:2"));
    EXPECT_TRUE(choices.choose("server", "http://all:3"));
    // An unknown key returns false.
    EXPECT_FALSE(choices.choose("port", "http://p:4"));
    Settings settings = choices.over(defaultSettings());
    EXPECT_EQ(settings.loginServer, "http://all:3");
    EXPECT_EQ(settings.gameServer, "http://g:1");
    EXPECT_EQ(settings.imageServer, "http://all:3");
    EXPECT_EQ(settings.catalogueServer, "http://all:3");
    // Empty choices leave the defaults unchanged.
    EXPECT_EQ(ServerChoices().over(defaultSettings()).gameServer, kDefaultServer);
}

TEST(SettingsFile, ReadsAddressesOverTheDefaults) {
    const std::string path = ::testing::TempDir() + "voxa-settings-test.conf";
    // The member defaults (scan-parallel 4, no proxy, a zero command gap, 90 log days) are what
    // the accepted cases expect for any key their file leaves out.
    struct Case {
        const char* file;
        bool ok;
        const char* game;
        const char* login;
        int scanParallel = 4;
        const char* proxy = "";
        CommandGap gap = {};
        int logDays = 90;
    } cases[] = {
        {"proxy = 127.0.0.1:3128\ncommand-gap = 0\n",
         true,
         kDefaultServer,
         kDefaultServer,
         4,
         "127.0.0.1:3128",
         {0, 0}},
        {"command-gap = 1000 - 2000\nproxy=http://[::1]:8080/\n",
         true,
         kDefaultServer,
         kDefaultServer,
         4,
         "[::1]:8080",
         {1000, 2000}},
        {"command-gap = 700-300\n", false, "", ""},
        {"proxy = https://p:1\n", false, "", ""},
        {"", true, kDefaultServer, kDefaultServer},
        {"scan-parallel = 8 # over a slow network\n", true, kDefaultServer, kDefaultServer, 8},
        {"scan-parallel = 0\n", false, "", ""},
        {"log-days = 7\n", true, kDefaultServer, kDefaultServer, 4, "", {}, 7},
        {"log-days = 0\n", false, "", ""},
        {"log-days = 36501\n", false, "", ""},
        {"scan-parallel = 33\n", false, "", ""},
        {"# comment\nserver = http://h:1/\n", true, "http://h:1", "http://h:1"},
        {"login-server=http://l:2\nserver = http://h:1\n", true, "http://h:1", "http://l:2"},
        {"server = ftp://x\n", false, "", ""},
        {"server = https://h:1\n", false, "", ""},
        {"colour = blue\n", false, "", ""},
        {"server\n", false, "", ""},
    };
    for (const Case& c : cases) {
        {
            // The inner block closes the stream so the file is complete before it is read.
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
        EXPECT_EQ(settings->scanParallel, c.scanParallel) << c.file;
        EXPECT_EQ(settings->proxy, c.proxy) << c.file;
        EXPECT_EQ(settings->commandGap.minMs, c.gap.minMs) << c.file;
        EXPECT_EQ(settings->commandGap.maxMs, c.gap.maxMs) << c.file;
        EXPECT_EQ(settings->logDays, c.logDays) << c.file;
    }
    std::remove(path.c_str());

    std::string error;
    // Once the file is removed, reading returns the defaults rather than failing.
    EXPECT_TRUE(readSettingsFile(path, defaultSettings(), error)) << "a missing file is no error";
}

TEST(SettingsFile, SavingWritesNothingThroughANamePlantedBesideIt) {
    namespace fs = std::filesystem;
    TemporaryFolder folder("settings");
    const fs::path config = folder.path() / "voxa-assistant";
    const std::string path = (config / "settings.conf").string();
    fs::create_directories(config);
    std::ofstream(path) << "# mine\nserver = http://old:1\n";
    // Permissions unlike a freshly created file's, so the later check shows the replacement copies
    // them over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::ofstream(folder.file("elsewhere")) << "untouched\n";
    // A name the save could be expected to use, taken by someone else first.
    fs::create_symlink(folder.file("elsewhere"), path + ".new");

    ServiceAddresses addresses;
    addresses.loginServer = addresses.gameServer = "http://new:2";
    addresses.imageServer = addresses.catalogueServer = "http://new:3";
    std::string error;
    // The empty proxy argument leaves no proxy line in the result.
    ASSERT_TRUE(writeServerSettings(path, addresses, "", error)) << error;

    const auto text = [](const std::string& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(text(folder.file("elsewhere")), "untouched\n");
    EXPECT_FALSE(fs::is_symlink(path));
    // The old "server" line becomes four per-service lines, and the comment line is kept.
    EXPECT_EQ(text(path), "# mine\nlogin-server = http://new:2\ngame-server = http://new:2\n"
                          "image-server = http://new:3\ncatalogue-server = http://new:3\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the file keeps its permissions";
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(config))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the file and the planted link remain, and the link is left in place rather than
    // replaced.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.conf", "settings.conf.new"}))
        << "no temporary file is left behind";
}

} // namespace
