/*
 * Builds a throwaway program tree around a probe binary and a planted module, alters the
 * permissions, ownership or layout of that tree, then runs the probe through the shell and checks
 * what it reports. Every check goes through probe(), which clears the marker, runs the binary at
 * program/probe with standard output and standard error sent to files in the temporary folder, and
 * reads both back along with whether the marker now exists. SetUp builds the tree under the
 * `program` member, and a test may point that member elsewhere before probing. A test that needs a
 * fresh tree removes it and calls SetUp again.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program in a folder of its own with a module in "sound/" and the prompt
// sound beside it, all private to start with; the module leaves a marker when
// its code runs.
class ProgramModule : public ::testing::Test {
protected:
    // The modes are set explicitly so that every run starts from the same tree, whatever the
    // umask: folders at 0755 and files at 0644, writable by the owner alone. The loop in
    // LoadsOnlyWhatNoOtherUserCanHavePlaced calls this again after removing the tree, and
    // copy_file with no options fails when its target already exists.
    void SetUp() override {
        fs::create_directories(program / "sound");
        fs::copy_file(VOXA_MODULE_PROBE, program / "probe");
        fs::copy_file(VOXA_PLANTED_MODULE, program / "sound/voxa-sound.so");
        std::ofstream(program / "sound/01.wav") << "RIFF";
        chmod(program.c_str(), 0755);
        chmod((program / "sound").c_str(), 0755);
        chmod((program / "sound/voxa-sound.so").c_str(), 0644);
        chmod((program / "sound/01.wav").c_str(), 0644);
    }

    // What one run of the probe gave: its standard output, its standard error, and whether the
    // module's code left its marker.
    struct Outcome {
        std::string out;
        std::string errors;
        bool codeRan = false;
    };

    // The marker is removed first, so a marker left by an earlier run cannot count as code running
    // in this one. The arguments go into the shell command unquoted, so they must be plain words.
    // A non-zero exit status fails the expectation, but the outputs are still read and returned.
    Outcome probe(const std::string& arguments) {
        fs::remove(folder.path() / "marker");
        const std::string command = "env VOXA_TEST_MARKER=" + (folder.path() / "marker").string() +
                                    " " + (program / "probe").string() + " " + arguments + " >" +
                                    (folder.path() / "out").string() + " 2>" +
                                    (folder.path() / "errors").string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return {readText(folder.path() / "out"), readText(folder.path() / "errors"),
                fs::exists(folder.path() / "marker")};
    }

    // Declared before `program` so that it is constructed first, because `program` is initialised
    // from its path.
    TemporaryFolder folder{"voxa-program-module"};
    fs::path program = folder.path() / "program";
};

// Planted by another user, a module would run inside the player's process:
// it loads only when it and every folder up to the program's own are private.
TEST_F(ProgramModule, LoadsOnlyWhatNoOtherUserCanHavePlaced) {
    // Each case rebuilds the private tree and loosens exactly one thing. It then expects one of
    // two results: a load with nothing on standard error, or a refusal that names the part at
    // fault with the reason for it.
    const std::string module = (program / "sound/voxa-sound.so").string();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string refusal; // empty: the module loads
    } cases[] = {
        {"every part private", [] {}, ""},
        {"program folder open to all", [&] { chmod(program.c_str(), 0777); },
         program.string() + " is writable by other users"},
        {"sound folder writable by others", [&] { chmod((program / "sound").c_str(), 0757); },
         (program / "sound").string() + " is writable by other users"},
        {"module writable by its group", [&] { chmod(module.c_str(), 0664); },
         module + " is writable by other users"},
        {"module a link",
         [&] {
             // The module is moved out and a link is put in its place, so the link points at the
             // same file with its mode unchanged. Only the link itself can cause the refusal.
             fs::rename(module, folder.path() / "planted.so");
             fs::create_symlink(folder.path() / "planted.so", module);
         },
         module + " is a symbolic link"},
    };
    for (const Case& c : cases) {
        fs::remove_all(program);
        // SetUp is called by hand here because the fixture runs it only once per test, before the
        // loop starts.
        SetUp();
        c.arrange();
        const Outcome outcome = probe("module sound voxaPlanted");
        // Output and marker must agree: "had" goes with the code having run when the module loads,
        // and "not had" goes with no marker when it is refused.
        EXPECT_EQ(outcome.out, c.refusal.empty() ? "had\n" : "not had\n") << c.what;
        EXPECT_EQ(outcome.codeRan, c.refusal.empty()) << c.what;
        EXPECT_EQ(outcome.errors,
                  c.refusal.empty()
                      ? ""
                      : "voxa-assistant: sound/voxa-sound.so is not used: " + c.refusal + "\n")
            << c.what;
    }
}

// The privacy rule applies to a plain data file as well: with the program folder at 0757, the
// sound is refused and the folder is named as the reason.
TEST_F(ProgramModule, ThePromptSoundIsUsedOnlyFromAPrivateFolder) {
    EXPECT_EQ(probe("file sound/01.wav").out, "had\n");
    chmod(program.c_str(), 0757);
    const Outcome outcome = probe("file sound/01.wav");
    EXPECT_EQ(outcome.out, "not had\n");
    EXPECT_EQ(outcome.errors, "voxa-assistant: sound/01.wav is not used: " + program.string() +
                                  " is writable by other users\n");
    chmod(program.c_str(), 0755);
    // The mode is restored first, so the only thing that differs for this file is that it does not
    // exist.
    EXPECT_EQ(probe("file sound/missing.wav").errors, "") << "a missing file is no refusal";
}

TEST_F(ProgramModule, AModuleOfAnotherUserIsNotLoaded) {
    // chown to another owner needs root, so without root the test is skipped rather than failed.
    if (geteuid() != 0)
        GTEST_SKIP() << "handing a file to another user needs root";
    // The module is handed to a different user and group id while its mode stays 0644, so
    // ownership is the only thing that differs from the loading case.
    ASSERT_EQ(chown((program / "sound/voxa-sound.so").c_str(), 65534, 65534), 0);
    const Outcome outcome = probe("module sound voxaPlanted");
    EXPECT_EQ(outcome.out, "not had\n");
    EXPECT_FALSE(outcome.codeRan);
}

// Installed under a prefix, the program takes its modules from
// lib/voxa-assistant/ and its sound from share/voxa-assistant/, found from
// its own folder, and nothing from beside itself.
TEST_F(ProgramModule, AnInstalledProgramTakesItsFilesFromThePrefix) {
    // A prefix tree with bin, lib/voxa-assistant and share/voxa-assistant, every folder set to
    // 0755, and the probe copied into bin.
    const fs::path prefix = folder.path() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib/voxa-assistant");
    fs::create_directories(prefix / "share/voxa-assistant");
    fs::copy_file(VOXA_MODULE_PROBE, prefix / "bin/probe");
    fs::copy_file(VOXA_PLANTED_MODULE, prefix / "lib/voxa-assistant/voxa-sound.so");
    std::ofstream(prefix / "share/voxa-assistant/01.wav") << "RIFF";
    for (const char* part :
         {"", "bin", "lib", "lib/voxa-assistant", "share", "share/voxa-assistant"})
        chmod((prefix / part).c_str(), 0755);
    // Reassigning `program` makes probe() run prefix/bin/probe. The fixture's own tree under
    // folder/program stays in place but is not used from here on.
    program = prefix / "bin";

    Outcome outcome = probe("module sound voxaPlanted");
    EXPECT_EQ(outcome.out, "had\n") << outcome.errors;
    EXPECT_TRUE(outcome.codeRan);
    EXPECT_EQ(probe("file 01.wav").out, "had\n");

    // A module beside the installed program is never taken.
    fs::create_directories(program / "sound");
    // The module is moved rather than copied, so the prefix no longer holds it. Finding nothing
    // there must give "not had" with no error, even though a private module now sits in bin/sound.
    fs::rename(prefix / "lib/voxa-assistant/voxa-sound.so", program / "sound/voxa-sound.so");
    outcome = probe("module sound voxaPlanted");
    EXPECT_EQ(outcome.out, "not had\n");
    EXPECT_FALSE(outcome.codeRan);
    EXPECT_EQ(outcome.errors, "") << "a missing module is no refusal";
}

} // namespace
