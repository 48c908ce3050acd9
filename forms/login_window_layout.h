#pragma once

#include <cstdint>

#include "image/form_layout.h"

constexpr uint32_t kLoginWindowId = 0x52010002;

// LoginWindow: account, password and verification code with its picture.
WindowLayout loginWindowLayout();
