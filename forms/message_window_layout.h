#pragma once

#include <cstdint>

#include "image/form_layout.h"

constexpr uint32_t kMessageWindowId = 0x52010005;

// The message window: a short message to a friend, with ready-made phrases
// that drop down over the text box. Its title is set when it is shown.
WindowLayout messageWindowLayout();
