/*
 * Collects the layout of each kProgramWindows entry, in table order.
 */
#include "tools/shipped_windows.h"

#include "forms/window_table.h"

std::vector<WindowLayout> shippedWindows() {
    std::vector<WindowLayout> windows;
    for (const ProgramWindow& window : kProgramWindows)
        windows.push_back(window.layout());
    return windows;
}
