/*
 * Runs the built launcher end to end. The fixture copies the launcher binary, appends a payload
 * and its trailer, and runs the copy through the shell with a private TMPDIR and a report path. It
 * then collects the exit status, standard error and the test kernel's report. A successful start
 * ends in the test kernel's runtime entry writing one report line.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "crafted_payload.h"
#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the real launcher with a payload appended, as the packer writes it.
class LauncherProgram : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(root / "tmp"); }

    struct Outcome {
        int status = -1;
        std::string errors;
        std::string report;
    };

    // An empty payload leaves the launcher with no trailer, which gives the no-payload case.
    // `environment` comes after TMPDIR= in the env command, so a TMPDIR it sets replaces the
    // private one.
    Outcome run(const Bytes& payload, const std::string& environment = "") {
        Bytes program = bytesOf(readFile(VOXA_LAUNCHER));
        if (!payload.empty()) {
            program.insert(program.end(), payload.begin(), payload.end());
            Bytes trailer = payloadTrailer(uint32_t(payload.size()));
            program.insert(program.end(), trailer.begin(), trailer.end());
        }
        fs::path path = root / "voxa.run";
        writeFile(path, program);
        fs::permissions(path, fs::perms::owner_all);
        std::string command = "env TMPDIR=" + (root / "tmp").string() +
                              " VOXA_TEST_REPORT=" + (root / "report").string() + " " +
                              environment + " " + path.string() + " 2>" +
                              (root / "errors").string();
        Outcome outcome;
        int raw = std::system(command.c_str());
        // A launcher killed by a signal gives -1, which no expectation accepts.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.errors = readFile(root / "errors");
        // A missing report file reads as empty, so an empty report means the runtime entry never
        // ran.
        outcome.report = readFile(root / "report");
        return outcome;
    }

    TemporaryFolder folder{"voxa-launcher-test"};
    fs::path root = folder.path();
    // The unpack directory of a payload numbered 0x1a3, for this user.
    const std::string numbered = "E_N1A3-" + std::to_string(geteuid());
};

Bytes kernelPayload(const char* modulePath, const std::string& name = "krnln.fnr") {
    // Number 0x1a3 with an empty directory name makes the unpack directory the `numbered` one.
    return payloadOf(records({{"iext.fne", "support"}, {name, readFile(modulePath)}}), "", 0x1a3);
}

TEST_F(LauncherProgram, HandsTheImageToTheRuntimeEntryOnce) {
    Outcome outcome = run(kernelPayload(VOXA_TEST_KERNEL));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.report, "entry 1: image read, 6 segments\n");
    EXPECT_EQ(readFile(root / "tmp" / numbered / "iext.fne"), "support");

    // A second start finds the directory and its files in place.
    EXPECT_EQ(run(kernelPayload(VOXA_TEST_KERNEL, "KRNLN.FNE")).status, 0);
    // The second run writes its upper-case kernel name alongside the files the first run left in
    // the same directory.
    EXPECT_TRUE(fs::exists(root / "tmp" / numbered / "KRNLN.FNE"));
}

TEST_F(LauncherProgram, FailuresAreReportedAndEndWithStatusOne) {
    struct Case {
        const char* what;
        Bytes payload;
        std::string environment;
        std::string message;
    } cases[] = {
        {"no payload", {}, "", "Invalid data in the file!"},
        {"no kernel", payloadOf(records({{"iext.fne", "x"}})), "", "Not found the kernel library!"},
        {"kernel that does not load", payloadOf(records({{"krnln.fnr", "not a module"}})), "",
         "Failed to load kernel library!"},
        {"kernel without its export", kernelPayload(VOXA_TEST_KERNEL_WITHOUT_EXPORT), "",
         "The kernel library is invalid!"},
        {"kernel that refuses", kernelPayload(VOXA_TEST_KERNEL), "VOXA_TEST_KERNEL_MODE=refuse",
         "The interface of kernel library is invalid!"},
        {"relative temporary path", kernelPayload(VOXA_TEST_KERNEL), "TMPDIR=relative",
         "Can't retrieve the temporary directory!"},
    };
    for (const Case& c : cases) {
        Outcome outcome = run(c.payload, c.environment);
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.errors, "Error: " + c.message + "\n") << c.what;
        // Every failure stops before the runtime entry, so nothing is reported.
        EXPECT_EQ(outcome.report, "") << c.what;
    }
}

} // namespace
