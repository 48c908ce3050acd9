#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hours in which the automation plays for a player: spans of the day
// ("08:00-12:30,14:00-23:30"), each edge moved by a random offset of up to
// so many minutes, drawn afresh each day, so that the pattern is not exact.
// No spans: always on. Minutes here are the clock's minute numbers
// (minuteNumber of image/runtime_services.h): day × 1440 + minute of the day.

struct DaySpan {
    int start = 0; // minute of the day, 0 to 1439
    int end = 0;   // 1 to 1440; at or before start: the span runs past midnight
};

// The largest offset a span edge may be moved by.
inline constexpr int kMaxWorkOffset = 120;

struct WorkingHours {
    std::vector<DaySpan> spans; // empty: always on
    int offset = 0;             // minutes, 0 to kMaxWorkOffset
};

// The spans as written (UTF-8): "HH:MM-HH:MM", several separated by commas
// (ASCII or full-width) or blanks; "24:00" may end a span. Empty text: no spans.
// Anything else, or a span that starts and ends at the same minute, gives
// no result.
std::optional<std::vector<DaySpan>> parseDaySpans(std::string_view text);

// The offset as written: empty for 0, else a whole number of minutes from 0
// to kMaxWorkOffset.
std::optional<int> parseWorkOffset(std::string_view text);

// The offset (from -limit to +limit) of one span edge on one day; edge 2i
// is span i's start, 2i+1 its end.
using EdgeDraw = std::function<int(int64_t day, int edge, int limit)>;

// The draw of this run: random, but the same for the same day and edge
// within a run.
EdgeDraw randomEdgeDraw();

struct WorkState {
    bool working = true;
    int64_t resumeMinute = 0; // while resting: the minute the next span starts
};

// Whether the automation plays at `minute`, and when resting, until when.
WorkState workStateAt(const WorkingHours& hours, int64_t minute, const EdgeDraw& draw);

// "休息中，HH:MM 继续" (UTF-8) for the minute play resumes.
std::string restingText(int64_t resumeMinute);
