// Character references and hexadecimal texts, as a reply may carry them.
#include "text/entities.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    decodeHexEntities(text);
    hexTextToInt(text);
    hexCodeToLocalChar(text);
    return 0;
}
