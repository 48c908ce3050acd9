// voxa-module-probe module chart|sound SYMBOL | file PATH: takes one of its
// modules, or a file under its prompt sound's folder, as the assistant takes
// its modules and its prompt sound, and says on standard output whether it
// was had.

#include <cstdio>
#include <string>

#include "runtime/program_module.h"

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string kind = argv[1];
    const std::string name = argv[2];
    const ProgramFile module =
        name == "chart" ? ProgramFile::ChartModule : ProgramFile::SoundModule;
    const bool had = kind == "module"
                         ? argc > 3 && programModuleSymbol(module, argv[3])
                         : !programFilePath({programLayout().soundFolder, name}).empty();
    std::printf("%s\n", had ? "had" : "not had");
    return 0;
}
