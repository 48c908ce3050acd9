/*
 * Works out the folders holding the program's chart module, sound module and prompt sound, in one
 * of three layouts. A folder set through useUnpackFolder comes first, then an installed tree whose
 * module folder lies at a fixed relative place from the program's folder, and otherwise the
 * program's own folder. programLayout combines the program folder with the stored unpack folder,
 * and locate then maps each ProgramFile to a folder and a relative path within it.
 */
#include "text/program_layout.h"

#include <filesystem>
#include <sys/stat.h>

#include "text/private_files.h"
#include "voxa_install_dirs.h"

namespace {

constexpr const char* kChartModuleFile = "voxa-chart.so";
constexpr const char* kSoundModuleFile = "voxa-sound.so";
constexpr const char* kPromptSoundFile = "01.wav";

// Set once by the single-file edition's entry, before anything reads it.
std::string& unpackFolderSlot() {
    static std::string folder;
    return folder;
}

std::string joinedFolder(const std::string& folder, const std::string& relative) {
    // lexically_normal folds '.' and '..' parts of the relative folder into the joined path
    // without touching the file system.
    return (std::filesystem::path(folder) / relative).lexically_normal().string();
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::string ProgramFileLocation::path() const {
    return folder + "/" + relativePath;
}

ProgramFileLocation ProgramLayout::locate(ProgramFile file) const {
    // Only in the build-tree layout do the sound module and prompt sound sit in a "sound/"
    // subfolder; the chart module lies directly in the module folder.
    const bool besideProgram = kind == ProgramKind::BuildTree;
    switch (file) {
    case ProgramFile::ChartModule:
        return {moduleFolder, kChartModuleFile};
    case ProgramFile::SoundModule:
        return {moduleFolder, std::string(besideProgram ? "sound/" : "") + kSoundModuleFile};
    case ProgramFile::PromptSound:
        return {soundFolder, std::string(besideProgram ? "sound/" : "") + kPromptSoundFile};
    }
    // Reached only for a value outside the listed files, giving an empty location.
    return {};
}

std::string ProgramLayout::storeFolderBeside() const {
    // Empty for the installed layout; every other kind gives the program's folder.
    return kind == ProgramKind::Installed ? std::string() : programFolder;
}

std::string installedModuleFolderFromBin() {
    return VOXA_INSTALLED_MODULE_DIR_FROM_BIN;
}

std::string installedSoundFolderFromBin() {
    return VOXA_INSTALLED_SOUND_DIR_FROM_BIN;
}

ProgramLayout programLayoutAt(const std::string& programFolder, const std::string& unpackFolder) {
    ProgramLayout layout;
    layout.programFolder = programFolder;
    // An unpack folder wins over everything else and serves for both modules and sounds.
    if (!unpackFolder.empty()) {
        layout.kind = ProgramKind::SingleFile;
        layout.moduleFolder = layout.soundFolder = unpackFolder;
        return layout;
    }
    // Without a folder of its own the program finds none of its files: an
    // empty folder is never opened (openPrivateFile refuses it).
    if (programFolder.empty())
        return layout;
    const std::string installedModules =
        joinedFolder(programFolder, installedModuleFolderFromBin());
    // stat follows symbolic links here; this test only picks the layout.
    if (isFolder(installedModules)) {
        layout.kind = ProgramKind::Installed;
        layout.moduleFolder = installedModules;
        layout.soundFolder = joinedFolder(programFolder, installedSoundFolderFromBin());
        return layout;
    }
    // Otherwise modules and sounds are both looked up in the program's own folder.
    layout.moduleFolder = layout.soundFolder = programFolder;
    return layout;
}

ProgramLayout programLayout() {
    return programLayoutAt(programFolder(), unpackFolderSlot());
}

void useUnpackFolder(const std::string& folder) {
    unpackFolderSlot() = folder;
}
