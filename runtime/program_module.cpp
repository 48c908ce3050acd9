#include "runtime/program_module.h"

#include <cstdio>
#include <dlfcn.h>
#include <map>

#include "text/private_files.h"

// Both caches belong to the GUI thread, the only one that reaches these files.

std::string programFilePath(const ProgramFileLocation& file) {
    static std::map<std::string, std::string> opened;
    auto [known, added] = opened.try_emplace(file.path());
    if (!added)
        return known->second;
    if (file.folder.empty())
        return {};
    std::string refusal;
    const int fd = openPrivateFile(file.folder, file.relativePath, refusal);
    if (fd < 0) {
        if (!refusal.empty())
            std::fprintf(stderr, "voxa-assistant: %s is not used: %s\n", file.relativePath.c_str(),
                         refusal.c_str());
        return {};
    }
    // Never closed: the path stays valid for as long as anything may read it.
    known->second = "/proc/self/fd/" + std::to_string(fd);
    return known->second;
}

std::string programFilePath(ProgramFile file) {
    return programFilePath(programLayout().locate(file));
}

void* programModuleSymbol(ProgramFile module, const char* symbol) {
    static std::map<ProgramFile, void*> loaded;
    auto [known, added] = loaded.try_emplace(module, nullptr);
    if (added) {
        const ProgramFileLocation file = programLayout().locate(module);
        if (const std::string path = programFilePath(file); !path.empty()) {
            // Never unloaded: what the module made lives in it until the
            // program ends.
            known->second = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (!known->second)
                std::fprintf(stderr, "voxa-assistant: %s is not used: %s\n",
                             file.relativePath.c_str(), dlerror());
        }
    }
    return known->second ? dlsym(known->second, symbol) : nullptr;
}
