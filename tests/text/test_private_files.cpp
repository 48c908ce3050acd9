/*
 * Checks openPrivateFile, isPrivateFolder and openOwnFolder against a small program tree.
 * openPrivateFile opens a relative path beneath a folder only when no part on the way is a
 * symbolic link, writable by group or others, or owned by another user, and the last part is a
 * regular file. Otherwise it returns a negative descriptor and a refusal naming the first
 * offending part. isPrivateFolder applies the same tests to one folder and the folder above it.
 * openOwnFolder creates a folder, or narrows an existing one, to its owner alone.
 */
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temporary_folder.h"
#include "text/private_files.h"

namespace fs = std::filesystem;

namespace {

// A program folder with a module one folder down, as the assistant ships its
// sound module: program/sound/voxa-sound.so, every part private to start with.
class PrivateFiles : public ::testing::Test {
protected:
    // This is the baseline every case must open: 0755 folders and a 0644 module, so group and
    // others may only read.
    void SetUp() override {
        fs::create_directories(program / "sound");
        std::ofstream(program / "sound/voxa-sound.so") << "module";
        chmod(program.c_str(), 0755);
        chmod((program / "sound").c_str(), 0755);
        chmod((program / "sound/voxa-sound.so").c_str(), 0644);
    }

    // The refusal, or "opened" when the file was opened.
    std::string open(const std::string& relative = "sound/voxa-sound.so") {
        // Filled only on refusal. A missing module is refused with it left empty, which is why
        // that case expects "".
        std::string refusal;
        const int fd = openPrivateFile(program.string(), relative, refusal);
        if (fd < 0)
            return refusal;
        close(fd);
        return "opened";
    }

    // Declared before program, so it is built first and program can be derived from its path.
    TemporaryFolder folder{"voxa-private-files"};
    fs::path program = folder.path() / "program";
};

TEST_F(PrivateFiles, OpensOnlyWhatNoOtherUserCanHavePlaced) {
    const std::string module = (program / "sound/voxa-sound.so").string();
    const std::string sound = (program / "sound").string();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string outcome;
    } cases[] = {
        {"every part private", [] {}, "opened"},
        {"program folder open to all", [&] { chmod(program.c_str(), 0777); },
         program.string() + " is writable by other users"},
        {"program folder writable by its group", [&] { chmod(program.c_str(), 0775); },
         program.string() + " is writable by other users"},
        {"folder on the way writable by others", [&] { chmod(sound.c_str(), 0757); },
         sound + " is writable by other users"},
        {"module writable by others", [&] { chmod(module.c_str(), 0666); },
         module + " is writable by other users"},
        {"module a link to a private file",
         [&] {
             fs::rename(module, program / "real.so");
             fs::create_symlink(program / "real.so", module);
         },
         module + " is a symbolic link"},
        {"folder on the way a link",
         [&] {
             fs::rename(sound, program / "elsewhere");
             fs::create_directory_symlink(program / "elsewhere", sound);
         },
         sound + " is a symbolic link"},
        {"module a folder", [&] { fs::remove(module), fs::create_directory(module); },
         module + " is not a regular file"},
        // Opened without waiting for a writer.
        {"module a pipe", [&] { fs::remove(module), mkfifo(module.c_str(), 0644); },
         module + " is not a regular file"},
        {"module missing", [&] { fs::remove(module); }, ""},
    };
    // Each case starts from a fresh tree. SetUp rebuilds it (harmless on the first pass, when the
    // fixture already did), the arrangement bends one part, and remove_all clears everything for
    // the next case.
    for (const Case& c : cases) {
        SetUp();
        c.arrange();
        EXPECT_EQ(open(), c.outcome) << c.what;
        fs::remove_all(program);
    }
    // The relative name must be made of plain components. "sound/../sound/voxa-sound.so" is
    // refused at the "..", and a leading "/" at the empty first component. Each message gives the
    // path up to that point.
    SetUp();
    EXPECT_EQ(open("sound/../sound/voxa-sound.so"),
              (program / "sound/..").string() + " is not a plain name");
    EXPECT_EQ(open("/sound/voxa-sound.so"), program.string() + "/ is not a plain name");

    // A link in the program folder's own place is not followed either.
    fs::create_directory_symlink(program, folder.path() / "link");
    std::string refusal;
    EXPECT_LT(openPrivateFile((folder.path() / "link").string(), "sound/voxa-sound.so", refusal),
              0);
    EXPECT_EQ(refusal, (folder.path() / "link").string() + " is a symbolic link");
}

TEST_F(PrivateFiles, AFileOfAnotherUserIsRefused) {
    // Giving a file away needs root, so without it the test is skipped. Uid and gid 65534 differ
    // from root's, so the chown leaves the module belonging to another user.
    if (geteuid() != 0)
        GTEST_SKIP() << "handing a file to another user needs root";
    const fs::path module = program / "sound/voxa-sound.so";
    ASSERT_EQ(chown(module.c_str(), 65534, 65534), 0);
    EXPECT_EQ(open(), module.string() + " belongs to another user");
    // The module goes back to root, the caller here, so the next refusal can only come from the
    // program folder.
    ASSERT_EQ(chown(module.c_str(), 0, 0), 0);
    ASSERT_EQ(chown(program.c_str(), 65534, 65534), 0);
    EXPECT_EQ(open(), program.string() + " belongs to another user");
    EXPECT_FALSE(isPrivateFolder(program.string()));
}

TEST_F(PrivateFiles, APrivateFolderIsNeitherOpenToOthersNorALink) {
    EXPECT_TRUE(isPrivateFolder(program.string()));
    fs::create_directory_symlink(program, folder.path() / "link");
    EXPECT_FALSE(isPrivateFolder((folder.path() / "link").string()));
    chmod(program.c_str(), 0757);
    EXPECT_FALSE(isPrivateFolder(program.string()));
    EXPECT_FALSE(isPrivateFolder((folder.path() / "missing").string()));
    chmod(program.c_str(), 0700);
    // A folder above that others may write could have this one swapped out,
    // unless it is sticky.
    const fs::path above = folder.path();
    // The temporary folder's own mode is saved so the last line can restore it. In between, the
    // folder is opened to all and then made sticky (01777), which isPrivateFolder accepts.
    const fs::perms kept = fs::status(above).permissions();
    chmod(above.c_str(), 0777);
    EXPECT_FALSE(isPrivateFolder(program.string()));
    chmod(above.c_str(), 01777);
    EXPECT_TRUE(isPrivateFolder(program.string()));
    fs::permissions(above, kept);
}

TEST_F(PrivateFiles, AnOwnFolderIsMadeOrNarrowedToTheUserAlone) {
    const fs::path made = folder.path() / "made";
    // A trailing slash is accepted, and the new folder gets owner read, write and search only.
    int fd = openOwnFolder(made.string() + "/");
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);

    // An existing folder that is open to all is narrowed, not refused.
    chmod(made.c_str(), 0777);
    fd = openOwnFolder(made.string());
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);

    // A link to that folder, and a plain file, both give -1 instead of a descriptor.
    fs::create_directory_symlink(made, folder.path() / "link");
    EXPECT_EQ(openOwnFolder((folder.path() / "link").string() + "/"), -1);
    std::ofstream(folder.path() / "file") << "x";
    EXPECT_EQ(openOwnFolder((folder.path() / "file").string()), -1);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(made.c_str(), 65534, 65534), 0);
        EXPECT_EQ(openOwnFolder(made.string()), -1) << "another user's folder";
    }
}

} // namespace
