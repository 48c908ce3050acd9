// voxa-make-image OUTPUT: writes the assistant's program image, with the
// window layouts the program ships, to OUTPUT.

#include <cstdio>
#include <fstream>
#include <string>

#include "image/program_image.h"
#include "tools/assistant_image.h"
#include "tools/shipped_windows.h"
#include "tools/tool_options.h"

namespace {

constexpr ToolUsage kUsage = {
    "voxa-make-image",
    "usage: voxa-make-image OUTPUT\n"
    "Writes the assistant's program image, with the window layouts it ships, to OUTPUT.\n"};

} // namespace

int main(int argc, char** argv) {
    std::string output;
    if (std::optional<int> status = readFileArgument(argc, argv, kUsage, output))
        return *status;
    // Builds the image from the shipped window layouts and serialises it before the output is
    // opened; opening truncates any existing file.
    std::vector<uint8_t> bytes = writeProgramImage(assistantImage(shippedWindows()));
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // The stream is tested after close, so a failure in opening, writing or flushing ends in the
    // same message and status 1.
    if (!out) {
        std::fprintf(stderr, "voxa-make-image: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
