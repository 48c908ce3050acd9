#pragma once

#include <string>

// Where the program's own files lie: the modules that load on first use, the
// prompt sound, and whether use.edb may lie beside the program. The program
// runs in one of three ways, told apart by what lies around its executable:
//
//   installed    <bindir>/../lib/voxa-assistant/ is a folder: the modules lie
//                there, the prompt sound in <bindir>/../share/voxa-assistant/
//                (both computed from the program's own folder, so that a
//                moved prefix works), and use.edb never lies beside the
//                program
//   single file  the single-file edition named the folder it unpacked into
//                (useUnpackFolder): the modules and the sound lie there side
//                by side, use.edb may lie beside the edition's file
//   build tree   anything else: everything beside the program (voxa-chart.so,
//                sound/voxa-sound.so, sound/01.wav), use.edb may lie there too
//
// Nothing is ever looked for in the current folder or along $PATH.

enum class ProgramFile { ChartModule, SoundModule, PromptSound };

enum class ProgramKind { BuildTree, Installed, SingleFile };

// One of the program's files: the folder it is trusted under (see
// openPrivateFile) and its path below that folder.
struct ProgramFileLocation {
    std::string folder;
    std::string relativePath; // plain names joined by '/'

    std::string path() const;
};

struct ProgramLayout {
    ProgramKind kind = ProgramKind::BuildTree;
    std::string programFolder; // holds the executable (or the single file)
    std::string moduleFolder;  // the chart and sound modules
    std::string soundFolder;   // the prompt sound

    ProgramFileLocation locate(ProgramFile file) const;
    // The folder use.edb may lie in beside the program; empty when installed.
    std::string storeFolderBeside() const;
};

// The installed layout's folders relative to the folder of the executables
// ("../lib/voxa-assistant", "../share/voxa-assistant"), as the build installs
// them.
std::string installedModuleFolderFromBin();
std::string installedSoundFolderFromBin();

// The layout of a program whose executable lies in `programFolder`;
// `unpackFolder` is the single-file edition's folder, empty otherwise.
ProgramLayout programLayoutAt(const std::string& programFolder,
                              const std::string& unpackFolder = {});

// The running program's layout.
ProgramLayout programLayout();

// The single-file edition names the folder its files were unpacked into,
// before the program starts.
void useUnpackFolder(const std::string& folder);
