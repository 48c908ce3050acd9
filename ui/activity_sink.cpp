#include "ui/activity_sink.h"

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "game/activity.h"
#include "image/runtime_services.h"
#include "runtime/earnings_chart.h"
#include "text/encoding.h"
#include "text/numbers.h"
#include "ui/activity_store.h"
#include "ui/startup.h"

namespace {

// The records the list shows at most; older ones stay in the store.
constexpr int kShownRecords = 500;

struct ActivityLog {
    ActivityStore store;
    MainWindow* main = nullptr;
    // The window may go before the log ends (a test's window, or the
    // program's at its end): records then no longer reach it.
    QPointer<QWidget> window;
    // The run's records of today, which the chart draws: it starts from
    // nothing at the sign-in, and again at each midnight of a long run.
    std::vector<Activity> run;
    double startSeconds = 0;
    std::string today; // "2026-12-13 00:00:00"
    std::unique_ptr<EarningsChart> chart;
    QPointer<QWidget> chartHost;
    std::function<void(const std::string&)> echo;
    // The account's records belong in the store's file: it existed at the
    // sign-in. A record it does not take is then lost, and says so.
    bool keeping = false;
    std::function<void(const std::string&)> lossReport;

    MainWindow* liveWindow() const { return window ? main : nullptr; }
};

ActivityLog& activityLog() {
    static ActivityLog log;
    return log;
}

std::vector<std::string> rowOf(const Activity& activity) {
    return {activity.time, activity.command, activity.lotOwner, activity.place,
            activity.car,  activity.money,   activity.exp,      activity.outcome};
}

// Records older than the settings' log-days leave the store.
void removeOldRecords(ActivityLog& log) {
    if (log.keeping)
        log.store.removeBefore(activityDayStart(programSettings().logDays));
}

// A new day: the store loses the records that have grown too old, and the
// chart starts the day from nothing, so that a run of days keeps neither
// more records in memory nor more points on the chart than one day's.
void turnDay(ActivityLog& log) {
    std::string today = activityDayStart(0);
    if (today == log.today)
        return;
    log.today = std::move(today);
    removeOldRecords(log);
    std::erase_if(log.run, [&log](const Activity& a) { return a.time < log.today; });
    log.startSeconds = std::max(log.startSeconds, textToDateSerial(log.today) * 86400.0);
}

void drawChart(ActivityLog& log) {
    turnDay(log);
    if (!log.chart || !log.chartHost)
        return;
    std::vector<ChartPoint> points = {{log.startSeconds, 0, 0}};
    for (const EarningsPoint& point : earningsSeries(log.run))
        points.push_back({point.seconds, point.money, point.exp});
    log.chart->setPoints(points);
}

void take(const Activity& activity) {
    ActivityLog& log = activityLog();
    turnDay(log);
    const bool lost = log.keeping && !log.store.append(activity);
    log.run.push_back(activity);
    if (log.echo)
        log.echo(activityLine(activity));
    if (lost && log.lossReport)
        log.lossReport(activityLine(activity));
    MainWindow* main = log.liveWindow();
    if (!main)
        return;
    std::vector<std::string> row = rowOf(activity);
    if (lost)
        row.back() += ' ' + utf8ToLocal("记录写入失败");
    ListView& list = main->超级列表框_记录;
    list.insertRow(0, std::move(row));
    while (list.rowCount() > kShownRecords)
        list.removeRow(list.rowCount() - 1);
    if (activity.succeeded)
        drawChart(log);
}

} // namespace

void startActivityLog(MainWindow& main, const std::string& storePath, const std::string& account) {
    stopActivityLog();
    ActivityLog& log = activityLog();
    log.main = &main;
    log.window = main.window.widget();
    log.startSeconds = textToDateSerial(activityTimeNow()) * 86400.0;
    // Without a file (no account remembered yet) the run's records are
    // shown only; an existing file that will not open loses each record.
    log.keeping = !storePath.empty() && ::access(storePath.c_str(), F_OK) == 0;
    log.store.open(storePath, account);
    log.today = activityDayStart(0);
    removeOldRecords(log);
    std::vector<ListRow> rows;
    for (const Activity& activity : log.store.recent(kShownRecords))
        rows.push_back(ListRow{rowOf(activity)});
    main.超级列表框_记录.setRows(std::move(rows));
    setActivitySink(take);
    runtime().registerAtExit(stopActivityLog);
}

void stopActivityLog() {
    setActivitySink(nullptr);
    ActivityLog& log = activityLog();
    log.store.close();
    log.run.clear();
    log.main = nullptr;
    log.window = nullptr;
}

void setActivityEcho(std::function<void(const std::string& line)> echo) {
    activityLog().echo = std::move(echo);
}

void setActivityLossReport(std::function<void(const std::string& line)> report) {
    activityLog().lossReport = std::move(report);
}

void showActivityPage(MainWindow& main) {
    ActivityLog& log = activityLog();
    // One chart per window; the chart object only points into the window's
    // widgets, so dropping it after they went touches nothing.
    if (!log.chart || log.chartHost != main.外形框_收入图.widget()) {
        log.chart = createEarningsChart(main.外形框_收入图);
        log.chartHost = main.外形框_收入图.widget();
    }
    drawChart(log);
}
