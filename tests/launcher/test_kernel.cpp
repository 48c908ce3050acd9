// A stand-in kernel module for the launcher's tests. Its runtime entry checks
// the program image it is handed and writes what it saw to $VOXA_TEST_REPORT.
// With $VOXA_TEST_KERNEL_MODE set to "refuse", GetNewSock answers 0.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image/program_image.h"

namespace {

int entries = 0;

void runtimeEntry(const void* image) {
    ++entries;
    ProgramImage read;
    std::string error = readProgramImage(programImageAt(image), read);
    const char* path = std::getenv("VOXA_TEST_REPORT");
    FILE* report = path != nullptr ? std::fopen(path, "a") : nullptr;
    if (report == nullptr)
        return;
    std::fprintf(report, "entry %d: %s, %zu segments\n", entries,
                 error.empty() ? "image read" : error.c_str(), read.segments.size());
    std::fclose(report);
}

} // namespace

extern "C" __attribute__((visibility("default"))) uintptr_t GetNewSock(int32_t interface) {
    const char* mode = std::getenv("VOXA_TEST_KERNEL_MODE");
    if (interface != 1000 || (mode != nullptr && std::strcmp(mode, "refuse") == 0))
        return 0;
    return reinterpret_cast<uintptr_t>(&runtimeEntry);
}
