#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace world {

// The verification picture: the code's characters drawn large, each a little
// shifted, over speckles and a few lines. Written as PNG.
std::string captchaPng(std::string_view code, uint64_t noiseSeed);

// A fresh 4-character code from letters and digits that do not look alike
// (no I, O, 0 or 1), drawn from the system's random source.
std::string randomCaptchaCode();

} // namespace world
