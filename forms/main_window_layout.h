#pragma once

#include <cstdint>
#include <string>

#include "image/form_layout.h"

constexpr uint32_t kMainWindowId = 0x52010001;

// The main window: the top strip with the earnings totals, the six-page tab
// control, the product panel on the right, the menu bar with its three hidden
// pop-up menus and the three timers.
WindowLayout mainWindowLayout();

// The page that the product panel's browser box shows (GBK mark-up); the
// browser box takes its page from the program, not from the layout.
std::string productPageHtml();
