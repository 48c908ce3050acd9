#pragma once

#include <vector>

#include "image/form_layout.h"

// The five windows of the assistant, from the layouts the runtime also knows.
std::vector<WindowLayout> shippedWindows();
