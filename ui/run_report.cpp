/*
 * Keeps one process-wide RunReport: beginRunReport fills it, countReSignIn counts into it and
 * runReportLine reads it. A Qt timer, made once, calls watchClock. Minutes are measured on the
 * runtime's clock from the start minute; ticks are the growth of automationMinutes since then.
 * watchClock takes the resident memory once 1440 minutes have passed. When a run length is set, it
 * also stops the timer and calls end, but only while no command awaits a reply.
 */
#include "ui/run_report.h"

#include <cstdio>

#include <QTimer>

#include "game/requests.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/memory.h"
#include "ui/automation.h"
#include "ui/startup.h"

namespace {

constexpr int64_t kDayMinutes = 1440;

struct RunReport {
    MainWindow* main = nullptr;
    int64_t startMinute = 0;
    uint64_t ticksAtStart = 0;
    int64_t runMinutes = 0;
    uint64_t reSignIns = 0;
    std::size_t firstDayResident = 0; // 0 until the first day is over
    std::function<void()> end;
    QTimer* watch = nullptr;
};

RunReport& report() {
    static RunReport run;
    return run;
}

int64_t minutesSinceStart() {
    return minuteNumber(runtime().now()) - report().startMinute;
}

std::string mebibytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Looks at the clock 20 times a minute, as the automation's timers do.
void watchClock() {
    RunReport& run = report();
    const int64_t minutes = minutesSinceStart();
    // Zero doubles as "not yet taken", so the memory is recorded a single time.
    if (run.firstDayResident == 0 && minutes >= kDayMinutes)
        run.firstDayResident = residentBytes();
    // The run ends between commands: one whose reply is awaited is recorded
    // first.
    if (run.runMinutes != 0 && minutes >= run.runMinutes && run.end && !commandUnderWay()) {
        // Stopping before end means no later timeout can reach end a second time.
        run.watch->stop();
        run.end();
    }
}

} // namespace

void beginRunReport(MainWindow& main, int64_t runMinutes, std::function<void()> end) {
    RunReport& run = report();
    run.main = &main;
    tickMinute(main);
    // Read after tickMinute(main), so the start minute and ticksAtStart are taken after the same
    // ageing, as runReportLine does when it reads them.
    run.startMinute = programState().lastRefreshMinute;
    run.ticksAtStart = automationMinutes();
    run.runMinutes = runMinutes;
    run.end = std::move(end);
    // The timer is made once and reused, so a second beginRunReport restarts it instead of
    // connecting watchClock twice.
    if (!run.watch) {
        run.watch = new QTimer();
        QObject::connect(run.watch, &QTimer::timeout, [] { watchClock(); });
    }
    run.watch->start(clockWatchInterval());
}

void countReSignIn() {
    ++report().reSignIns;
}

std::string runReportLine() {
    const RunReport& run = report();
    if (run.main)
        tickMinute(*run.main);
    std::string line = "ran " + std::to_string(minutesSinceStart()) + " minutes, " +
                       std::to_string(automationMinutes() - run.ticksAtStart) + " ticks, " +
                       std::to_string(run.reSignIns) + " re-sign-ins, rss ";
    if (run.firstDayResident != 0)
        line += mebibytes(run.firstDayResident) + " -> ";
    return line + mebibytes(residentBytes()) + " MiB";
}
