#include "text/support.h"

#include <cmath>
#include <cstring>
#include <limits>

int compareTexts(std::string_view a, std::string_view b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    int order = common ? std::memcmp(a.data(), b.data(), common) : 0;
    if (order == 0)
        order = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int compareTexts(const char* a, const char* b) {
    return compareTexts(std::string_view(a ? a : ""), std::string_view(b ? b : ""));
}

int64_t truncateToInteger(double value) {
    // 2^63 is exact in a double; anything at or past it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

std::optional<std::string> joinByteStrings(std::initializer_list<std::string_view> parts) {
    size_t total = 0;
    for (std::string_view part : parts)
        total += part.size();
    if (total == 0)
        return std::nullopt;
    std::string joined;
    joined.reserve(total);
    for (std::string_view part : parts)
        joined.append(part);
    return joined;
}
