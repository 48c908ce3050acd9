#pragma once

#include <cstdint>

#include "image/form_layout.h"

constexpr uint32_t kFriendDetailsWindowId = 0x52010004;

// The friend-details window: a friend's figures and the cars standing in
// other lots. Its title is set when it is shown.
WindowLayout friendDetailsLayout();
