/*
 * Tests unpackRuntime. It reads a carrier file, checks its payload and writes each record into a
 * per-user directory below a given temporary root. It returns an empty string on success, or else
 * the message that stopped it. The fixture writes every carrier to one path and unpacks into its
 * tmp directory. UnpackedRuntime reports the directory, the kernel module's path and moduleFd,
 * which stays -1 when no module was written. The cases cover crafted trailers and sizes, unsafe
 * names and directories, and rewrites while an older module is open.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crafted_payload.h"
#include "launcher/launcher.h"
#include "launcher/payload.h"
#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class Unpack : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters, because expected paths are built by plain concatenation, as
        // in temporary + "dir" + uid.
        temporary = (root / "tmp").string() + "/";
        fs::create_directory(temporary);
    }

    // Every call overwrites the same carrier path.
    std::string unpack(const Bytes& file, UnpackedRuntime& unpacked) {
        fs::path path = root / "carrier";
        writeFile(path, file);
        return unpackRuntime(path.string(), temporary, unpacked);
    }
    std::string unpack(const Bytes& file) {
        UnpackedRuntime unpacked;
        return unpack(file, unpacked);
    }

    TemporaryFolder folder{"voxa-launcher-test"};
    fs::path root = folder.path();
    std::string temporary;
    // What the unpack directory's name ends in: the user's id.
    const std::string uid = "-" + std::to_string(geteuid());
};

const std::string kModule = "module bytes";

TEST_F(Unpack, CraftedFiles) {
    Bytes kernel = records({{"krnln.fnr", kModule}});
    Bytes payload = payloadOf(kernel, "dir");
    Bytes small = carrierOf(payload, 0);
    // The kernel is found by name in any case, and among several kernel names the last record
    // wins. An empty name with number 0x1a3 gives E_N1A3. A stated size above the real one is
    // accepted, one below fails decompression, and an empty record list has no kernel.
    struct Case {
        const char* what;
        Bytes file;
        std::string_view message;
        std::string module; // expected path below the temporary root, but for the id
    } cases[] = {
        {"1007 bytes", Bytes(1007, 0), kMessageInvalidData, ""},
        {"1008 bytes without a trailer", Bytes(1008, 0), kMessageInvalidData, ""},
        {"payload ends 999 bytes in", carrierOf(payload, 999 - payload.size()), kMessageInvalidData,
         ""},
        {"trailer length 3", carrierOf(payload, 1200, 3), kMessageInvalidData, ""},
        {"trailer length = size - 8", carrierOf(payload, 1200, int64_t(1200 + payload.size())),
         kMessageInvalidData, ""},
        {"trailer length negative", carrierOf(payload, 1200, -5 & 0xffffffff), kMessageInvalidData,
         ""},
        {"wrong trailer magic", carrierOf(payload, 1200, -1, 0x829ab7a4), kMessageInvalidData, ""},
        {"length points before the payload", carrierOf(payload, 1200, int64_t(payload.size() + 1)),
         kMessageFailedToReadFile, ""},
        {"plain kernel", carrierOf(payload), "", "dir/krnln.fnr"},
        {"upper-case name", carrierOf(payloadOf(records({{"KRNLN.FNE", kModule}}), "dir")), "",
         "dir/KRNLN.FNE"},
        {"last kernel name wins",
         carrierOf(
             payloadOf(records({{"krnln.fnr", "a"}, {"krnln.fne", "b"}, {"x.dll", ""}}), "dir")),
         "", "dir/krnln.fne"},
        {"numbered directory", carrierOf(payloadOf(kernel, "", 0x1a3)), "", "E_N1A3/krnln.fnr"},
        {"S larger than the data", carrierOf(payloadOf(kernel, "dir", 4, 4096)), "",
         "dir/krnln.fnr"},
        {"inflates beyond S", carrierOf(payloadOf(kernel, "dir", 4, int64_t(kernel.size() - 1))),
         kMessageFailedToDecompress, ""},
        {"no records", carrierOf(payloadOf({}, "dir", 4, 1)), kMessageKernelNotFound, ""},
        {"no kernel among records", carrierOf(payloadOf(records({{"iext.fne", "x"}}), "dir")),
         kMessageKernelNotFound, ""},
        {"damaged record", carrierOf(payloadOf(Bytes(kernel.begin(), kernel.end() - 1), "dir")),
         kMessageDamagedRecord, ""},
    };
    // Each case starts from an empty temporary root so no directory from an earlier case is
    // reused. A trailer length of 1200 plus the payload reaches back to the file's first byte. One
    // past the payload starts the read a byte into the filler, which ends in
    // kMessageFailedToReadFile instead.
    for (Case& c : cases) {
        fs::remove_all(temporary);
        fs::create_directory(temporary);
        UnpackedRuntime unpacked;
        EXPECT_EQ(unpack(c.file, unpacked), c.message) << c.what;
        if (!c.module.empty()) {
            // For user id 1000, "dir/krnln.fnr" becomes temporary + "dir-1000/krnln.fnr": the id
            // joins the directory name, before the slash.
            const size_t slash = c.module.find('/');
            EXPECT_EQ(unpacked.modulePath,
                      temporary + c.module.substr(0, slash) + uid + c.module.substr(slash))
                << c.what;
        }
    }
}

// Sizes the file states are not trusted: a device is no carrier, and a
// trailer cannot make the reader take more than the largest payload.
TEST_F(Unpack, RefusesADeviceAndAPayloadOverTheLimit) {
    UnpackedRuntime unpacked;
    EXPECT_EQ(unpackRuntime("/dev/zero", temporary, unpacked), kMessageCantOpenFile);

    // A sparse file: 300 MiB that take no room, and a trailer stating one
    // byte more than the limit.
    const fs::path path = root / "carrier";
    writeFile(path, Bytes(1200, 'x'));
    const off_t end = off_t(300) << 20;
    // The trailer goes after the 300 MiB, so kLargestPayloadSize + 1 stated bytes lie within the
    // file and only the limit can refuse them.
    fs::resize_file(path, uintmax_t(end));
    Bytes trailer = payloadTrailer(uint32_t(kLargestPayloadSize) + 1);
    // Opened for appending so the trailer lands at the end of the resized file.
    FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fwrite(trailer.data(), 1, trailer.size(), file);
    std::fclose(file);
    EXPECT_EQ(unpackRuntime(path.string(), temporary, unpacked), kMessagePayloadTooLarge);
}

TEST_F(Unpack, WritesEveryRecordIntoAPrivateDirectory) {
    UnpackedRuntime unpacked;
    ASSERT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", kModule}, {"iext.fne", "ext"}}), "",
                                         0x1a3)),
                     unpacked),
              "");
    // An empty name with number 0x1a3 gives E_N1A3, then the user id.
    EXPECT_EQ(unpacked.directory, temporary + "E_N1A3" + uid + "/");
    EXPECT_EQ(readFile(unpacked.modulePath), kModule);
    EXPECT_EQ(readFile(unpacked.directory + "iext.fne"), "ext");
    EXPECT_EQ(fs::status(unpacked.directory).permissions(), fs::perms::owner_all);
    // Nothing but the records: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(unpacked.directory), fs::directory_iterator()),
              2);
}

TEST_F(Unpack, RefusesNamesThatLeaveTheDirectory) {
    struct Case {
        const char* what;
        Bytes payload;
        std::string_view message;
    } cases[] = {
        {"empty record name", payloadOf(records({{"krnln.fnr", "a"}, {"", "b"}}), "dir"),
         kMessageBadFileName},
        {"record name with a slash", payloadOf(records({{"../krnln.fnr", "a"}}), "dir"),
         kMessageBadFileName},
        {"record name .", payloadOf(records({{".", "a"}}), "dir"), kMessageBadFileName},
        {"record name ..", payloadOf(records({{"..", "a"}}), "dir"), kMessageBadFileName},
        {"directory name ..", payloadOf(records({{"krnln.fnr", "a"}}), ".."), kMessageBadFileName},
        {"directory name with a slash", payloadOf(records({{"krnln.fnr", "a"}}), "a/b"),
         kMessageBadFileName},
        {"record name too long", payloadOf(records({{std::string(256, 'n'), "a"}}), "dir"),
         kMessagePathTooLong},
        {"directory name too long", payloadOf(records({{"krnln.fnr", "a"}}), std::string(256, 'd')),
         kMessagePathTooLong},
    };
    // A name that is empty, holds a slash, or is . or .. is refused for records and the directory
    // alike. 256 characters is too long for either.
    for (Case& c : cases) {
        EXPECT_EQ(unpack(carrierOf(c.payload)), c.message) << c.what;
        // Nothing is written when a name is refused.
        EXPECT_FALSE(fs::exists(temporary + "dir" + uid + "/krnln.fnr")) << c.what;
        EXPECT_FALSE(fs::exists(root / "krnln.fnr")) << c.what;
    }
}

TEST_F(Unpack, RefusesAPathBeyondTheSystemLimit) {
    std::string deep = temporary;
    // 200-character components are nested until the root reaches 4000 characters. Each component
    // stays short, but the 120-character directory name and the record name push the full path
    // past the system's limit.
    while (deep.size() < 4000) {
        deep += std::string(200, 'p') + "/";
        fs::create_directory(deep);
    }
    fs::path path = root / "carrier";
    writeFile(path, carrierOf(payloadOf(records({{"krnln.fnr", "a"}}), std::string(120, 'd'))));
    UnpackedRuntime unpacked;
    EXPECT_EQ(unpackRuntime(path.string(), deep, unpacked), kMessagePathTooLong);
    EXPECT_EQ(unpackRuntime(path.string(), "", unpacked), kMessageNoTemporaryDirectory);
}

TEST_F(Unpack, RefusesADirectoryThatIsNotTheUsersOwn) {
    Bytes file = carrierOf(payloadOf(records({{"krnln.fnr", "a"}}), "dir"));
    fs::create_directory(root / "elsewhere");
    // A symlink at the per-user name is refused even though it points to a directory this user
    // owns, and nothing is written through it.
    fs::create_directory_symlink(root / "elsewhere", temporary + "dir" + uid);
    EXPECT_EQ(unpack(file), kMessageUnsafeDirectory);
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "krnln.fnr"));

    fs::remove(temporary + "dir" + uid);
    fs::create_directory(temporary + "dir" + uid);
    if (geteuid() != 0)
        GTEST_SKIP() << "handing a directory to another user needs root";
    // Handing the real directory to another id, here 65534, makes it not the user's own even
    // without a link.
    ASSERT_EQ(chown((temporary + "dir" + uid).c_str(), 65534, 65534), 0);
    EXPECT_EQ(unpack(file), kMessageUnsafeDirectory);
    EXPECT_FALSE(fs::exists(temporary + "dir" + uid + "/krnln.fnr"));
}

// Another user who started the edition first, or planted a link under the
// shared name, no longer keeps this user from starting it.
TEST_F(Unpack, EachUserHasADirectoryOfTheirOwn) {
    fs::create_directory(root / "elsewhere");
    // The link stands at the shared name without the id, which this user's unpack does not use.
    fs::create_directory_symlink(root / "elsewhere", temporary + "E_N1A3");
    UnpackedRuntime unpacked;
    ASSERT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", kModule}}), "", 0x1a3)), unpacked),
              "");
    EXPECT_EQ(unpacked.directory, temporary + "E_N1A3" + uid + "/");
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));

    // The module to load is the file just written, held open through the
    // checked directory: moving another file into its path changes nothing.
    fs::rename(unpacked.modulePath, temporary + "E_N1A3" + uid + "/moved");
    std::ofstream(unpacked.modulePath) << "swapped";
    EXPECT_EQ(readFile(unpacked.moduleLoadPath()), kModule);
}

TEST_F(Unpack, AModuleThatCannotBeWrittenStopsTheStart) {
    // An older module stands where the new one goes and cannot be replaced:
    // a directory in its place.
    fs::create_directories(temporary + "dir" + uid + "/krnln.fnr/inside");
    UnpackedRuntime unpacked;
    EXPECT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", kModule}}), "dir")), unpacked),
              kMessageKernelNotWritten);
    EXPECT_EQ(unpacked.moduleFd, -1);
}

TEST_F(Unpack, NarrowsAnOpenDirectoryOfOurs) {
    fs::create_directory(temporary + "dir" + uid);
    // The existing directory is open to all. Unpacking takes it back to owner-only instead of
    // refusing it.
    fs::permissions(temporary + "dir" + uid, fs::perms::all);
    ASSERT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", "a"}}), "dir"))), "");
    EXPECT_EQ(fs::status(temporary + "dir" + uid).permissions(), fs::perms::owner_all);
}

TEST_F(Unpack, ASecondStartLeavesTheFileInUseIntact) {
    UnpackedRuntime unpacked;
    ASSERT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", "first copy"}}), "dir")), unpacked),
              "");
    // The running copy holds its module open, as a mapping would.
    FILE* inUse = std::fopen(unpacked.modulePath.c_str(), "rb");
    ASSERT_NE(inUse, nullptr);
    struct stat before {
    }, after{};
    // Comparing inode numbers tells a replaced file from one left in place.
    stat(unpacked.modulePath.c_str(), &before);
    // The same bytes again: the file stays as it is.
    ASSERT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", "first copy"}}), "dir"))), "");
    stat(unpacked.modulePath.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // Different bytes give a new file. The reader opened earlier still sees the first copy's 10
    // bytes, while the path now gives the second.
    ASSERT_EQ(unpack(carrierOf(payloadOf(records({{"krnln.fnr", "second copy"}}), "dir"))), "");
    char seen[32] = {};
    EXPECT_EQ(std::fread(seen, 1, sizeof seen - 1, inUse), 10u);
    EXPECT_STREQ(seen, "first copy");
    std::fclose(inUse);
    EXPECT_EQ(readFile(unpacked.modulePath), "second copy");
}

TEST_F(Unpack, AFileThatCannotBeWrittenIsSkipped) {
    // A directory standing where a record goes cannot be replaced by a file.
    fs::create_directories(temporary + "dir" + uid + "/blocked/inside");
    UnpackedRuntime unpacked;
    // A record that cannot be written is skipped, unlike the kernel, and the start still succeeds.
    ASSERT_EQ(
        unpack(carrierOf(payloadOf(records({{"blocked", "x"}, {"krnln.fnr", kModule}}), "dir")),
               unpacked),
        "");
    EXPECT_TRUE(fs::is_directory(temporary + "dir" + uid + "/blocked"));
    EXPECT_EQ(readFile(unpacked.modulePath), kModule);
}

} // namespace
