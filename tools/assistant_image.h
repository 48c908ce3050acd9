#pragma once

#include <vector>

#include "image/form_layout.h"
#include "image/program_image.h"

// The assistant's own program image: its support libraries, DLL commands,
// constants and the given window layouts in the form segment.
ProgramImage assistantImage(const std::vector<WindowLayout>& windows);
