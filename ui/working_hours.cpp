#include "ui/working_hours.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "text/numbers.h"

namespace {

constexpr int kMinutesPerDay = 1440;

// "HH:MM" at the front of `text`, taken off it; hours 0 to 24, 24 only as
// "24:00".
std::optional<int> takeTime(std::string_view& text) {
    if (text.size() < 5 || text[2] != ':')
        return std::nullopt;
    for (size_t i : {0, 1, 3, 4})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    text.remove_prefix(5);
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0))
        return std::nullopt;
    return hours * 60 + minutes;
}

// Takes separators (blanks, ',' and the full-width '，') off the front;
// whether there were any.
bool takeSeparators(std::string_view& text) {
    static constexpr std::string_view kWideComma = "，";
    const size_t size = text.size();
    for (;;) {
        if (!text.empty() && (text[0] == ',' || text[0] == ' ' || text[0] == '\t'))
            text.remove_prefix(1);
        else if (text.starts_with(kWideComma))
            text.remove_prefix(kWideComma.size());
        else
            return text.size() != size;
    }
}

uint64_t mix(uint64_t value) {
    // splitmix64's finaliser: neighbouring days and edges draw far apart.
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

} // namespace

std::optional<std::vector<DaySpan>> parseDaySpans(std::string_view text) {
    std::vector<DaySpan> spans;
    takeSeparators(text);
    while (!text.empty()) {
        std::optional<int> start = takeTime(text);
        if (!start || text.empty() || text[0] != '-')
            return std::nullopt;
        text.remove_prefix(1);
        std::optional<int> end = takeTime(text);
        if (!end || *start == *end || *start == kMinutesPerDay)
            return std::nullopt;
        spans.push_back({*start, *end});
        if (!takeSeparators(text) && !text.empty())
            return std::nullopt;
    }
    return spans;
}

std::optional<int> parseWorkOffset(std::string_view text) {
    if (text.empty())
        return 0;
    const std::optional<int64_t> value = decimalDigits(text, 3);
    if (!value || *value > kMaxWorkOffset)
        return std::nullopt;
    return static_cast<int>(*value);
}

EdgeDraw randomEdgeDraw() {
    // A salt of the run's own: each day and edge draws the same offset
    // whenever it is asked for, without keeping the draws.
    const uint64_t salt = std::random_device{}() * 0x100000001ULL ^ std::random_device{}();
    return [salt](int64_t day, int edge, int limit) {
        if (limit <= 0)
            return 0;
        const uint64_t drawn = mix(salt ^ mix(static_cast<uint64_t>(day) * 64 + edge));
        return static_cast<int>(drawn % static_cast<uint64_t>(2 * limit + 1)) - limit;
    };
}

WorkState workStateAt(const WorkingHours& hours, int64_t minute, const EdgeDraw& draw) {
    if (hours.spans.empty())
        return {};
    const int limit = std::clamp(hours.offset, 0, kMaxWorkOffset);
    const int64_t today = minute >= 0 ? minute / kMinutesPerDay : (minute + 1) / kMinutesPerDay - 1;
    // A span of yesterday may run past midnight, and an offset may move an
    // edge into the next day: the spans of yesterday to the day after
    // tomorrow cover the minute and the next start.
    std::optional<int64_t> next;
    for (int64_t day = today - 1; day <= today + 2; ++day) {
        for (size_t i = 0; i < hours.spans.size(); ++i) {
            const DaySpan& span = hours.spans[i];
            const int64_t base = day * kMinutesPerDay;
            const int edge = static_cast<int>(2 * i);
            const int64_t start = base + span.start + (draw ? draw(day, edge, limit) : 0);
            const int64_t end = base + span.end + (span.end <= span.start ? kMinutesPerDay : 0) +
                                (draw ? draw(day, edge + 1, limit) : 0);
            if (end <= start)
                continue;
            if (start <= minute && minute < end)
                return {};
            if (start > minute && (!next || start < *next))
                next = start;
        }
    }
    // Offsets cannot close every span for three days; a day on is a safe guess.
    return {false, next.value_or(minute + kMinutesPerDay)};
}

std::string restingText(int64_t resumeMinute) {
    const int64_t inDay = ((resumeMinute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(inDay / 60),
                  static_cast<int>(inDay % 60));
    return std::string("休息中，") + clock + " 继续";
}
