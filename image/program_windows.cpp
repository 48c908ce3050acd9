#include "image/program_windows.h"

#include <vector>

#include "image/form_segment.h"

namespace {

// Set once at start-up, before any window is built; read on the GUI thread.
std::vector<WindowLayout>& imageWindows() {
    static std::vector<WindowLayout> windows;
    return windows;
}

} // namespace

std::string useProgramImage(std::span<const uint8_t> image) {
    std::vector<WindowLayout> windows;
    if (std::string error = readImageWindows(image, windows); !error.empty())
        return error;
    imageWindows() = std::move(windows);
    return {};
}

WindowLayout programWindowLayout(uint32_t windowId, WindowLayout (*compiled)()) {
    for (const WindowLayout& window : imageWindows())
        if (window.id == windowId)
            return window;
    return compiled();
}
