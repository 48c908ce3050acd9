#include "tools/shipped_windows.h"

std::vector<WindowLayout> shippedWindows() {
    return {};
}
