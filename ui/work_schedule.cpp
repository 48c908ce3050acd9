/*
 * Decides from the working-hours editors whether the automation rests now, and keeps what is shown
 * in step with that. restingNow reads both editors, asks workStateAt about the current minute with
 * the run's edge draw, and compares the result with restUntil. The status line, title suffix and
 * printer therefore change only when a rest starts, moves or ends. setTitleSuffix takes out the
 * previous suffix before adding the new one.
 */
#include "ui/work_schedule.h"

#include <optional>
#include <utility>

#include "image/runtime_services.h"
#include "text/encoding.h"

namespace {

struct Schedule {
    EdgeDraw draw;
    std::function<void(const std::string&)> printer;
    // The rest shown now: its end, and the title's suffix that tells it.
    std::optional<int64_t> restUntil;
    std::string titleSuffix;
};

Schedule& schedule() {
    static Schedule state;
    return state;
}

const EdgeDraw& edgeDraw() {
    Schedule& state = schedule();
    // An empty draw, never set or set to null, becomes a random one on first use; one salt then
    // serves the rest of the run.
    if (!state.draw)
        state.draw = randomEdgeDraw();
    return state.draw;
}

// The hours the editor holds; nothing when its text is not understood.
std::optional<WorkingHours> editedHours(MainWindow& main) {
    std::optional<std::vector<DaySpan>> spans =
        parseDaySpans(localToUtf8(main.编辑框_工作时间.text()));
    std::optional<int> offset = parseWorkOffset(main.编辑框_随机偏移.text());
    // If either editor cannot be read, there are no hours, and the automation runs all day.
    if (!spans || !offset)
        return std::nullopt;
    return WorkingHours{std::move(*spans), *offset};
}

void setTitleSuffix(MainWindow& main, const std::string& suffix) {
    Schedule& state = schedule();
    std::string title = main.window.title();
    if (!state.titleSuffix.empty()) {
        // rfind looks for the suffix at the end; a title that has lost it is left as it is and
        // only gets the new suffix.
        const size_t at = title.rfind(state.titleSuffix);
        if (at != std::string::npos)
            title.erase(at, state.titleSuffix.size());
    }
    state.titleSuffix = suffix;
    main.window.setTitle(title + suffix);
}

const char* idleLine(const std::optional<WorkingHours>& hours) {
    if (!hours)
        return "格式有误，全天运行";
    // No spans means all day, so the line shows an example of the format instead of a state.
    return hours->spans.empty() ? "例：08:00-12:30,14:00-23:30 空白为全天" : "工作中";
}

} // namespace

bool restingNow(MainWindow& main) {
    Schedule& state = schedule();
    const std::optional<WorkingHours> hours = editedHours(main);
    // Unreadable hours take the default WorkState, the same value workStateAt returns for a
    // working minute.
    const WorkState work =
        hours ? workStateAt(*hours, minuteNumber(runtime().now()), edgeDraw()) : WorkState{};
    if (work.working) {
        if (state.restUntil) {
            state.restUntil.reset();
            setTitleSuffix(main, {});
        }
        main.标签_工作时间状态.setText(utf8ToLocal(idleLine(hours)));
        return false;
    }
    // These differ when no rest is shown yet or the resume minute has moved, for instance when the
    // edits change during a rest.
    if (state.restUntil != work.resumeMinute) {
        const std::string text = utf8ToLocal(restingText(work.resumeMinute));
        const bool started = !state.restUntil;
        state.restUntil = work.resumeMinute;
        main.标签_工作时间状态.setText(text);
        setTitleSuffix(main, "  " + text);
        // The printer hears only the start of a rest, not a changed resume time.
        if (started && state.printer)
            state.printer(text);
    }
    return true;
}

void showWorkingHours(MainWindow& main) {
    restingNow(main);
}

void setRestNoticePrinter(std::function<void(const std::string& text)> printer) {
    schedule().printer = std::move(printer);
}

void setWorkEdgeDraw(EdgeDraw draw) {
    schedule().draw = std::move(draw);
}
