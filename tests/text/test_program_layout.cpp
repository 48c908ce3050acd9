#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"
#include "text/program_layout.h"

namespace fs = std::filesystem;

namespace {

// Where each of the program's files is looked for, by how the program lies:
// in a build tree, installed under a prefix (found from bin/ alone, so that
// a moved prefix works), or as the single-file edition.
TEST(ProgramLayout, FindsTheFilesWhereTheProgramWasPut) {
    TemporaryFolder folder{"program-layout"};
    const fs::path build = folder.path() / "build";
    const fs::path prefix = folder.path() / "moved" / "usr";
    const fs::path unpacked = folder.path() / "E_N1-1000";
    fs::create_directories(build / "bin" / "sound");
    fs::create_directories(build / "lib"); // the build tree's own lib/ says nothing
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib" / "voxa-assistant");
    fs::create_directories(unpacked);
    const std::string bin = (build / "bin").string();
    const std::string installed = (prefix / "bin").string();
    const std::string modules = (prefix / "lib" / "voxa-assistant").string();
    const std::string data = (prefix / "share" / "voxa-assistant").string();

    struct Case {
        const char* what;
        ProgramLayout layout;
        ProgramKind kind;
        std::string chart, sound, prompt, storeBeside;
    } cases[] = {
        {"build tree", programLayoutAt(bin), ProgramKind::BuildTree, bin + "/voxa-chart.so",
         bin + "/sound/voxa-sound.so", bin + "/sound/01.wav", bin},
        {"installed", programLayoutAt(installed), ProgramKind::Installed,
         modules + "/voxa-chart.so", modules + "/voxa-sound.so", data + "/01.wav", ""},
        {"single file beside an installed prefix", programLayoutAt(installed, unpacked.string()),
         ProgramKind::SingleFile, unpacked.string() + "/voxa-chart.so",
         unpacked.string() + "/voxa-sound.so", unpacked.string() + "/01.wav", installed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.kind, c.kind) << c.what;
        EXPECT_EQ(c.layout.locate(ProgramFile::ChartModule).path(), c.chart) << c.what;
        EXPECT_EQ(c.layout.locate(ProgramFile::SoundModule).path(), c.sound) << c.what;
        EXPECT_EQ(c.layout.locate(ProgramFile::PromptSound).path(), c.prompt) << c.what;
        EXPECT_EQ(c.layout.storeFolderBeside(), c.storeBeside) << c.what;
    }

    // A plain file where the module folder would be is no installed layout.
    fs::remove(prefix / "lib" / "voxa-assistant");
    fs::create_directories(prefix / "lib");
    std::ofstream(prefix / "lib" / "voxa-assistant") << "";
    EXPECT_EQ(programLayoutAt(installed).kind, ProgramKind::BuildTree);
}

TEST(ProgramLayout, AProgramWithoutAFolderFindsNothing) {
    const ProgramLayout layout = programLayoutAt("");
    EXPECT_EQ(layout.kind, ProgramKind::BuildTree);
    EXPECT_EQ(layout.locate(ProgramFile::ChartModule).folder, "");
    EXPECT_EQ(layout.storeFolderBeside(), "");
}

} // namespace
