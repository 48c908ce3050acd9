/*
 * Drives the voxa-inspect program on files built in a temporary folder and checks what it prints
 * and its exit status. SetUp packs a one-entry payload, and inspect() writes bytes to a file and
 * runs the tool on it with standard error merged into the output. The tests cover images,
 * payloads, a launcher with a payload appended, damaged and hostile inputs, and files refused
 * before reading. The last test checks that the packaged single-file assistant renders the same
 * screenshots as the assistant run directly.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

#include "image/program_image.h"
#include "launcher/payload.h"
#include "tests/support/crafted_images.h"
#include "tests/support/temporary_folder.h"
#include "tests/tools/run_program.h"
#include "tools/assistant_image.h"
#include "tools/shipped_windows.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Standard output and standard error together.
ProgramRun runMerged(const std::string& command) {
    // runProgram captures only standard output, so merging lets the tests find error messages in
    // out as well.
    return runProgram(command + " 2>&1");
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Inspect : public ::testing::Test {
protected:
    // The single entry krnln.fnr holds the six bytes of "module", so the listing must show it as 6
    // bytes. Directory number 0x1a3 is printed as E_N1A3.
    void SetUp() override {
        std::string module = "module";
        std::vector<PayloadEntry> entries{
            {"krnln.fnr", {reinterpret_cast<const uint8_t*>(module.data()), module.size()}}};
        PayloadHeader header;
        header.directoryNumber = 0x1a3;
        payload = writePayload(header, "", packPayloadEntries(entries));
    }

    ProgramRun inspect(const std::string& name, const Bytes& bytes) {
        fs::path path = root / name;
        // Each call overwrites the same path, so the cases of a loop reuse one file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The path is joined into a shell command unquoted, so the temporary folder's path must
        // hold no characters the shell treats specially.
        return runMerged(std::string(VOXA_INSPECT) + " " + path.string());
    }

    TemporaryFolder folder{"voxa-inspect-test"};
    fs::path root = folder.path();
    Bytes payload;
};

TEST_F(Inspect, ReadsEveryKindOfFile) {
    Bytes image = writeProgramImage(assistantImage(shippedWindows()));
    // The launcher is followed by the payload, and then by a trailer made from the payload's size.
    Bytes carrier = readBytes(VOXA_LAUNCHER);
    carrier.insert(carrier.end(), payload.begin(), payload.end());
    Bytes trailer = payloadTrailer(uint32_t(payload.size()));
    carrier.insert(carrier.end(), trailer.begin(), trailer.end());
    // The newline is part of the needle, so a count of 5 cannot match inside a line such as
    // "windows: 50".
    std::string windows = "windows: " + std::to_string(shippedWindows().size()) + "\n";

    struct Case {
        const char* what;
        Bytes file;
        bool showsPayload;
        bool showsImage;
    } cases[] = {
        {"bare image", image, false, true},
        {"bare payload", payload, true, false},
        {"launcher with a payload", carrier, true, true},
        {"launcher alone", readBytes(VOXA_LAUNCHER), false, true},
    };
    // Each flag is compared both ways, so showing a part that is not there fails as surely as
    // missing one. The bare launcher counts as showing an image because it carries one in its own
    // section.
    for (const Case& c : cases) {
        ProgramRun result = inspect("file", c.file);
        EXPECT_EQ(result.status, 0) << c.what << "\n" << result.out;
        // A part counts as shown only when both of its lines appear.
        bool payloadShown = result.out.find("directory: E_N1A3\n") != std::string::npos &&
                            result.out.find("  krnln.fnr 6 bytes\n") != std::string::npos;
        bool imageShown = result.out.find("DLL commands: 17\n") != std::string::npos &&
                          result.out.find(windows) != std::string::npos;
        EXPECT_EQ(payloadShown, c.showsPayload) << c.what << "\n" << result.out;
        EXPECT_EQ(imageShown, c.showsImage) << c.what << "\n" << result.out;
    }
}

TEST_F(Inspect, DamageIsAMessageAndStatusOne) {
    Bytes image = writeProgramImage(assistantImage(shippedWindows()));
    // The cut image keeps 100 bytes and the cut payload 12, and 2000 bytes of 'x' match neither
    // form. The two crafted images name 64 KiB many times over: 65,536 × 1100 is about 69 MiB, and
    // 65,536 × 2000 is 125 MiB if every naming were copied.
    struct Case {
        const char* what;
        Bytes file;
        std::string message;
    } cases[] = {
        {"cut image", Bytes(image.begin(), image.begin() + 100), "damaged"},
        {"cut payload", Bytes(payload.begin(), payload.begin() + 12), "too short"},
        {"neither", Bytes(2000, 'x'), "holds no program image and no payload"},
        // Images naming the same bytes over and over, each time to be copied.
        {"DLL commands naming one text",
         imageNamingOneTextPerCommand(std::string(64 << 10, 'x'), 1100),
         "damaged: its DLL-command names are too long together"},
        {"form records at one offset",
         imageWithForm(formNamingOneRecordOverAndOver(64 << 10, 2000)),
         "record 1 overlaps the one before it"},
    };
    // Every case must end with status 1 and its message somewhere in the merged output.
    for (const Case& c : cases) {
        ProgramRun result = inspect("file", c.file);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.what << "\n" << result.out;
    }
}

// What is no regular file, or larger than any program of ours, is refused
// before it is read: /dev/zero would never end.
TEST_F(Inspect, RefusesDevicesFoldersAndHugeFiles) {
    const fs::path huge = root / "huge";
    std::ofstream(huge).put('x');
    // (256 << 20) + 1 = 268,435,457 bytes, one byte past the 256 MiB named in the message.
    fs::resize_file(huge, (uintmax_t(256) << 20) + 1); // sparse: takes no room
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/zero", "voxa-inspect: /dev/zero is not a regular file\n"},
        {root.string(), "voxa-inspect: " + root.string() + " is not a regular file\n"},
        {huge.string(), "voxa-inspect: " + huge.string() + " is larger than 256 MiB\n"},
    };
    for (const Case& c : cases) {
        // If the tool ever read /dev/zero, timeout would kill it after 10 seconds and the status
        // would be timeout's own 124, not 1.
        ProgramRun result = runMerged("timeout 10 " + std::string(VOXA_INSPECT) + " " + c.path);
        EXPECT_EQ(result.status, 1) << c.path;
        // The output must equal the message exactly, so nothing else may be printed.
        EXPECT_EQ(result.out, c.message) << c.path;
    }
}

// The single file and the program run directly render the same windows,
// the activity page's chart included: the single file, alone in a folder,
// brings its chart and sound modules with it.
TEST_F(Inspect, SingleFileStartsTheSameProgram) {
    // In the sanitizer build the programs leave fontconfig's cache behind, as
    // every widget program does; that is not theirs to free.
    std::ofstream(root / "leaks.supp") << "leak:libfontconfig.so\n";
    // The offscreen platform renders without a display, and TMPDIR keeps the programs' temporary
    // files inside the test folder.
    std::string environment = "env QT_QPA_PLATFORM=offscreen TMPDIR=" + root.string() +
                              " LSAN_OPTIONS=suppressions=" + (root / "leaks.supp").string() + " ";
    fs::create_directories(root / "direct");
    fs::create_directories(root / "single");
    ASSERT_EQ(
        runMerged(environment + VOXA_ASSISTANT + " --screenshot " + (root / "direct").string())
            .status,
        0);
    fs::create_directories(root / "alone");
    // The packaged file is copied into an otherwise empty folder, so it can use only the modules
    // it carries.
    fs::copy_file(VOXA_ASSISTANT_RUN, root / "alone" / "voxa-assistant.run");
    ProgramRun single = runMerged(environment + (root / "alone" / "voxa-assistant.run").string() +
                                  " --screenshot " + (root / "single").string());
    ASSERT_EQ(single.status, 0) << single.out;
    size_t shots = 0;
    // A screenshot the single file did not write reads as no bytes and fails the comparison.
    for (const auto& shot : fs::directory_iterator(root / "direct")) {
        ++shots;
        EXPECT_EQ(readBytes(shot.path()), readBytes(root / "single" / shot.path().filename()))
            << shot.path().filename();
    }
    // Without this check, two empty folders would pass the loop without comparing anything.
    EXPECT_GT(shots, 0u);

    // The listing must show the module, the carried chart and sound libraries, a sound file and an
    // image with five windows.
    ProgramRun listing = runMerged(std::string(VOXA_INSPECT) + " " + VOXA_ASSISTANT_RUN);
    EXPECT_NE(listing.out.find("  krnln.fnr "), std::string::npos) << listing.out;
    for (const char* carried : {"  voxa-chart.so ", "  voxa-sound.so ", "  01.wav "})
        EXPECT_NE(listing.out.find(carried), std::string::npos) << carried << "\n" << listing.out;
    EXPECT_NE(listing.out.find("windows: 5\n"), std::string::npos) << listing.out;
}

} // namespace
