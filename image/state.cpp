#include "image/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The leading decimal number of a text, 0 when there is none: how the game's
// figures are read wherever they are added.
double numberOf(std::string_view text) {
    std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

std::string numberText(double value) {
    char buffer[64];
    if (std::fabs(value) < 9.0e15 && value == std::trunc(value))
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

ProgramState& programState() {
    static ProgramState state;
    return state;
}

void createProgramState() {
    programState() = ProgramState();
}

void releaseGlobals() {
    ProgramState& state = programState();
    // The password hash is a secret: overwrite it before its memory is freed.
    std::fill(state.passwordHash.begin(), state.passwordHash.end(), '\0');
    state = ProgramState();
}

void addToTotal(std::string& total, std::string_view amount) {
    total = numberText(numberOf(total) + numberOf(amount));
}
