// voxa-make-image OUTPUT: writes the assistant's program image, with the
// window layouts the program ships, to OUTPUT.

#include <cstdio>
#include <fstream>

#include "image/program_image.h"
#include "tools/assistant_image.h"
#include "tools/shipped_windows.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: voxa-make-image OUTPUT\n");
        return 2;
    }
    std::vector<uint8_t> bytes = writeProgramImage(assistantImage(shippedWindows()));
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "voxa-make-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
