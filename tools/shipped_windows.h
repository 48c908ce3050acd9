#pragma once

#include <vector>

#include "image/form_layout.h"

// The windows of the assistant (forms/window_table.h), from the layouts the
// runtime also knows.
std::vector<WindowLayout> shippedWindows();
