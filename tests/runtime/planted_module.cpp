// A module that another user could plant beside the program: loading it runs
// its code at once, which leaves the file named by VOXA_TEST_MARKER.

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMarker() {
    if (const char* marker = std::getenv("VOXA_TEST_MARKER"))
        if (std::FILE* file = std::fopen(marker, "w"))
            std::fclose(file);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int voxaPlanted() {
    return 1;
}
