/*
 * Fills a buffer from OpenSSL's RAND_bytes, or byte by byte from std::random_device when
 * RAND_bytes does not report success.
 */
#include "world/random_bytes.h"

#include <openssl/rand.h>
#include <random>

namespace world {

void randomBytes(unsigned char* out, size_t count) {
    if (count == 0 || RAND_bytes(out, static_cast<int>(count)) == 1)
        return;
    std::random_device device;
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(device());
}

} // namespace world
