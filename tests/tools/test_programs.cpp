#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/temporary_folder.h"
#include "tests/tools/run_program.h"

namespace fs = std::filesystem;

namespace {

// Each program runs in an empty folder of its own and without a window
// system, so that a file written under an option's name, or a window opened
// where none should be, shows.
class Programs : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "work"); }

    ProgramRun run(const std::string& program, const std::string& arguments,
                   const std::string& environment = "") {
        return runProgram("cd " + (root / "work").string() +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                          environment + " " + program + " " + arguments);
    }
    bool workIsEmpty() { return fs::is_empty(root / "work"); }

    TemporaryFolder folder{"voxa-programs-test"};
    fs::path root = folder.path();
};

const struct {
    const char* path;
    const char* name;
    const char* usage; // how --help starts
} kPrograms[] = {
    {VOXA_ASSISTANT, "voxa-assistant", "Usage: voxa-assistant [options]\n"},
    {VOXA_ASSISTANT_RUN, "voxa-assistant", "Usage: voxa-assistant [options]\n"},
    {VOXA_PACK, "voxa-pack", "usage: voxa-pack "},
    {VOXA_INSPECT, "voxa-inspect", "usage: voxa-inspect FILE\n"},
    {VOXA_MAKE_IMAGE, "voxa-make-image", "usage: voxa-make-image OUTPUT\n"},
};

TEST_F(Programs, AnswerHelpAndVersionOnStandardOutput) {
    for (const auto& program : kPrograms) {
        // After a file name, or where an option's value would stand, --help
        // is still a question and never a file.
        for (const char* arguments :
             {"--help", "-h", "out --help", "--output --help", "--screenshot -h"}) {
            ProgramRun help = run(program.path, arguments);
            EXPECT_EQ(help.status, 0) << program.path << " " << arguments;
            EXPECT_EQ(help.out.rfind(program.usage, 0), 0u) << program.path << "\n" << help.out;
            EXPECT_EQ(help.out.back(), '\n') << program.path;
        }
        for (const char* arguments : {"--version", "-v"}) {
            ProgramRun version = run(program.path, arguments);
            EXPECT_EQ(version.status, 0) << program.path << " " << arguments;
            EXPECT_EQ(version.out.rfind(std::string(program.name) + " ", 0), 0u) << version.out;
            EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
        }
        EXPECT_TRUE(workIsEmpty()) << program.path;
    }
    // "--" lets a file name start with a dash.
    EXPECT_EQ(run(VOXA_MAKE_IMAGE, "-- --help").status, 0);
    EXPECT_TRUE(fs::exists(root / "work" / "--help"));
}

TEST_F(Programs, AssistantRefusesHttpsAddresses) {
    const std::string config = "XDG_CONFIG_HOME=" + (root / "config").string();
    ProgramRun refused = run(VOXA_ASSISTANT, "--server https://host:1 2>&1", config);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("only http:// is served"), std::string::npos) << refused.out;

    fs::create_directories(root / "config" / "voxa-assistant");
    std::ofstream(root / "config" / "voxa-assistant" / "settings.conf")
        << "server = https://host:1\n";
    refused = run(VOXA_ASSISTANT, "2>&1", config);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("settings.conf:1: \"https://host:1\": only http:// is served"),
              std::string::npos)
        << refused.out;
}

} // namespace
