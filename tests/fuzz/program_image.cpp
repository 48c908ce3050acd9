// Program images as voxa-inspect reads them: the image's tables and segments,
// then the windows of its form segment. Nothing is laid out or run.
#include "image/program_image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/form_segment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProgramImage image;
    if (!readProgramImage({data, size}, image).empty())
        return 0;
    if (const ImageSegment* form = image.segment("form")) {
        std::vector<WindowLayout> windows;
        readFormSegment(form->memory, windows);
    }
    return 0;
}
