#pragma once

#include <cstdint>

#include "image/form_layout.h"

constexpr uint32_t kCodePromptDialogId = 0x52010003;

// CodePromptDialog: a verification picture and the field for its code.
WindowLayout codePromptLayout();
