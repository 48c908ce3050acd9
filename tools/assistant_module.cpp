// The assistant as the kernel module of the single-file edition: the launcher
// loads it, asks GetNewSock for the runtime entry and hands the entry the
// program image. The entry checks the image, takes its windows and runs the
// same program as voxa-assistant, with the command line the process got.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/program_image.h"
#include "image/program_windows.h"
#include "text/program_layout.h"
#include "ui/assistant.h"

namespace {

constexpr int32_t kInterfaceNumber = 1000;

std::vector<std::string> processArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> args;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (args.empty())
        args.push_back("voxa-assistant");
    return args;
}

// The folder the launcher unpacked this module into, where the chart and
// sound modules and the prompt sound were unpacked beside it; empty when it
// cannot be told.
std::string unpackFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&processArguments), &info) == 0 || !info.dli_fname)
        return {};
    // The launcher loads the module through its descriptor ("/proc/self/fd/N"),
    // which names the very file it unpacked.
    std::error_code error;
    const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : module.parent_path().string();
}

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "voxa-assistant: %s\n", message.c_str());
    std::exit(1);
}

void runtimeEntry(const void* address) {
    // Nothing runs before the image's head has been checked.
    std::span<const uint8_t> image = programImageAt(address);
    if (image.empty())
        refuse("the program image handed over has no \"WJ\" head.");
    ProgramImage head;
    if (std::string error = readProgramImage(image, head); !error.empty())
        refuse(error);
    if (std::string error = useProgramImage(image); !error.empty())
        refuse(error);

    useUnpackFolder(unpackFolder());
    std::vector<std::string> args = processArguments();
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int status = runAssistant(int(args.size()), argv.data());
    // The program's exit status is the process's, as when it runs directly.
    std::fflush(nullptr);
    std::exit(status);
}

} // namespace

extern "C" __attribute__((visibility("default"))) uintptr_t GetNewSock(int32_t interface) {
    if (interface != kInterfaceNumber)
        return 0;
    return reinterpret_cast<uintptr_t>(&runtimeEntry);
}
