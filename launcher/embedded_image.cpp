/*
 * Places the image file in an allocatable section through the assembler's .incbin, 16-byte
 * aligned; only its start address is exported.
 */
#include "launcher/embedded_image.h"

// VOXA_IMAGE_FILE names the image file written at build time.
#define VOXA_STRINGIFY(x) #x
// Two macro levels, so that VOXA_IMAGE_FILE expands before it is quoted.
#define VOXA_STRING(x) VOXA_STRINGIFY(x)

__asm__(".pushsection .voxa_image,\"a\",@progbits\n"
        ".balign 16\n"
        "voxaProgramImageBytes:\n"
        ".incbin \"" VOXA_STRING(VOXA_IMAGE_FILE) "\"\n"
                                                  ".popsection\n");

extern "C" const unsigned char voxaProgramImageBytes[];

const void* embeddedProgramImage() {
    return voxaProgramImageBytes;
}
