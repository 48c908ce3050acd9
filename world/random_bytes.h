#pragma once

#include <cstddef>

namespace world {

// Fills out with bytes from the system's random source (OpenSSL's generator,
// or std::random_device should that fail), for tokens and codes that nobody
// may guess.
void randomBytes(unsigned char* out, size_t count);

} // namespace world
