/*
 * Runs the voxa-pack program with command-line options and checks what it writes by reading it
 * back with the launcher's payload functions. SetUp places a module file and a support file in the
 * temporary folder. pack() runs the tool with its error output discarded and returns the exit
 * status, or -1 if the tool did not exit normally. The tests cover the header fields and the order
 * of entries, appending the payload to the launcher, and refusals that must leave no output file
 * behind.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "launcher/payload.h"
#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class Pack : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "parts");
        std::ofstream(root / "module.so") << "module bytes";
        std::ofstream(root / "parts" / "iext.fne") << "support";
    }

    int pack(const std::string& options) {
        // The options are joined into a shell command unquoted, so the paths the tests pass must
        // hold no spaces.
        std::string command = std::string(VOXA_PACK) + " " + options + " 2>/dev/null";
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    Bytes read(const std::string& name) {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string path(const std::string& name) { return (root / name).string(); }

    TemporaryFolder folder{"voxa-pack-test"};
    fs::path root = folder.path();
};

TEST_F(Pack, WritesTheModuleAndFilesWithTheGivenHead) {
    // The key is given as eight hexadecimal digits and must come back as the four bytes 1, 2, 3,
    // 4. The directory number 0x1a3 must come back as 0x1a3.
    ASSERT_EQ(pack("--module " + path("module.so") + " --file " + path("parts/iext.fne") +
                   " --key 01020304 --directory-number 0x1a3 --directory-name rt --output " +
                   path("payload")),
              0);
    Bytes payload = read("payload");
    PayloadContents contents;
    ASSERT_EQ(unpackPayload(payload, contents), "");
    EXPECT_EQ(contents.header.directoryNumber, 0x1a3u);
    EXPECT_EQ(Bytes(contents.header.key, contents.header.key + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(contents.directoryName, "rt");
    std::vector<PayloadEntry> entries;
    // The entries are split from the inflated data, not from the raw payload bytes.
    ASSERT_EQ(splitPayloadEntries(contents.inflatedData(), entries), "");
    ASSERT_EQ(entries.size(), 2u);
    // The module comes first under the name krnln.fnr, whatever its file was called. The added
    // file keeps its own base name.
    EXPECT_EQ(entries[0].name, "krnln.fnr");
    EXPECT_EQ(std::string(entries[0].bytes.begin(), entries[0].bytes.end()), "module bytes");
    EXPECT_EQ(entries[1].name, "iext.fne");
}

TEST_F(Pack, AppendsThePayloadToTheLauncher) {
    ASSERT_EQ(pack("--module " + path("module.so") + " --launcher " + VOXA_LAUNCHER + " --output " +
                   path("voxa.run")),
              0);
    Bytes file = read("voxa.run");
    std::span<const uint8_t> payload;
    ASSERT_EQ(findAppendedPayload(file, payload), "");
    // The payload must begin exactly where the launcher's bytes end, so the launcher is carried
    // unchanged in front of it.
    EXPECT_EQ(payload.data() - file.data(), long(fs::file_size(VOXA_LAUNCHER)));
    EXPECT_NE(fs::status(root / "voxa.run").permissions() & fs::perms::owner_exec, fs::perms::none);

    // Without a number given, the directory is named after the contents.
    Bytes copy(payload.begin(), payload.end());
    PayloadContents contents;
    ASSERT_EQ(unpackPayload(copy, contents), "");
    // No directory number was passed, yet the header must still hold one that is not zero.
    EXPECT_NE(contents.header.directoryNumber, 0u);
}

TEST_F(Pack, RefusesWhatItCannotDo) {
    const std::string module = " --module " + path("module.so");
    const std::string output = " --output " + path("out");
    // Status 2 marks a misuse of the command line, and status 1 a value or file the tool cannot
    // use. The key 123456789 has nine hexadecimal digits, one more than four bytes hold.
    struct Case {
        const char* what;
        std::string options;
        int status;
    } cases[] = {
        {"no module", output, 2},
        {"no output", module, 2},
        {"unknown option", module + output + " --verbose yes", 2},
        {"option without value", module + output + " --key", 2},
        {"key too long", module + output + " --key 123456789", 1},
        {"key not hexadecimal", module + output + " --key xyz", 1},
        {"bad directory number", module + output + " --directory-number 12abc", 1},
        {"module missing", " --module " + path("none.so") + output, 1},
        {"launcher missing", module + output + " --launcher " + path("none"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pack(c.options), c.status) << c.what;
        // The check runs after each case, so a stray file left by one case would also fail every
        // later case.
        EXPECT_FALSE(fs::exists(root / "out")) << c.what;
    }
}

} // namespace
