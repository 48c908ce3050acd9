// voxa-module-probe module PATH SYMBOL | file PATH: takes a file of its own
// folder as the assistant takes its modules and its prompt sound, and says
// on standard output whether it was had.

#include <cstdio>
#include <string>

#include "runtime/program_module.h"

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string kind = argv[1];
    const bool had = kind == "module" ? argc > 3 && programModuleSymbol(argv[2], argv[3])
                                      : !programFilePath(argv[2]).empty();
    std::printf("%s\n", had ? "had" : "not had");
    return 0;
}
