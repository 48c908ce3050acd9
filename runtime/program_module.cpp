#include "runtime/program_module.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QLibrary>

void* programModuleSymbol(const std::string& relativePath, const char* symbol) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    // Never unloaded: what the module made lives in it until the program ends.
    QLibrary module(QFile::decodeName((program.parent_path() / relativePath).string().c_str()));
    return reinterpret_cast<void*>(module.resolve(symbol));
}
