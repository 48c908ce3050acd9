// Window layouts: the input read as a bare form segment, and as a whole image
// whose form segment holds them.
#include "image/form_segment.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<WindowLayout> windows;
    readFormSegment({data, size}, windows);
    readImageWindows({data, size}, windows);
    return 0;
}
