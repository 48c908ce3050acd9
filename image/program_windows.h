#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "image/form_layout.h"

// The window layouts of the program image the program was started with. The
// runtime builds each window from the image's form segment, so that the image
// is the one description of the windows that ships.

// Reads the windows of `image` and keeps them for programWindowLayout. Returns
// a message when the image or its form segment is damaged; the layouts in use
// stay as they were.
std::string useProgramImage(std::span<const uint8_t> image);

// The layout of that window as the image in use has it, or `compiled()` when
// the program runs without an image or its image lacks the window.
WindowLayout programWindowLayout(uint32_t windowId, WindowLayout (*compiled)());
