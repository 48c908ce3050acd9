/*
 * Turns sent commands and the game's replies into activity records, formats them as log lines and
 * time stamps, and passes them to one installed sink. Records flow from recordCommand through
 * activityOf to recordActivity. The sink is a function-local static, so records sent before
 * setActivitySink installs one are dropped. earningsSeries reads a list of records back into
 * running totals for the chart.
 */
#include "game/activity.h"

#include <chrono>
#include <cstdio>

#include "image/runtime_services.h"
#include "text/encoding.h"
#include "text/numbers.h"

namespace {

// As a function-local static, the sink exists, empty, before any call, whatever the order of
// static initialisation.
ActivitySink& sink() {
    static ActivitySink installed;
    return installed;
}

void addField(std::string& line, const char* label, const std::string& value) {
    if (value.empty())
        return;
    // An empty label, as for the command and the outcome, adds only a space and the value.
    line += ' ';
    if (*label)
        line += utf8ToLocal(label) + ' ';
    line += value;
}

} // namespace

std::string activityTimeNow() {
    const LocalDateTime now = runtime().now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

std::string activityDayStart(int daysBack) {
    using namespace std::chrono;
    const LocalDateTime now = runtime().now();
    // Going through sys_days lets the subtraction cross month and year ends: 1 March minus 1 day
    // gives the last day of February.
    const year_month_day day{sys_days(year{now.year} / now.month / now.day) - days(daysBack)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 00:00:00", int(day.year()),
                  unsigned(day.month()), unsigned(day.day()));
    return text;
}

std::string activityLine(const Activity& activity) {
    std::string line = activity.time;
    addField(line, "", activity.command);
    addField(line, "车场", activity.lotOwner);
    addField(line, "车位", activity.place);
    addField(line, "车辆", activity.car);
    addField(line, "金", activity.money);
    addField(line, "经验", activity.exp);
    addField(line, "", activity.outcome);
    // The game's words end the line: a line break in them must not start a
    // line of its own.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

Activity activityOf(const std::string& command, const CommandTarget& target,
                    const GameReply& reply) {
    Activity activity;
    activity.time = activityTimeNow();
    activity.command = command;
    activity.lotOwner = target.lotOwner;
    activity.place = target.place;
    activity.car = target.car;
    activity.succeeded = reply.succeeded();
    if (activity.succeeded) {
        activity.money = reply.money();
        activity.exp = reply.expadd();
        activity.outcome = utf8ToLocal("成功");
    } else if (reply.empty()) {
        activity.outcome = utf8ToLocal("无回应");
    } else {
        activity.outcome = reply.message();
        // A refusal without a message is recorded by its code, as "失败 " followed by the code.
        if (activity.outcome.empty())
            activity.outcome = utf8ToLocal("失败 ") + reply.code();
    }
    return activity;
}

void setActivitySink(ActivitySink installed) {
    sink() = std::move(installed);
}

void recordActivity(const Activity& activity) {
    if (sink())
        sink()(activity);
}

void recordCommand(const std::string& command, const CommandTarget& target,
                   const GameReply& reply) {
    recordActivity(activityOf(command, target, reply));
}

std::vector<EarningsPoint> earningsSeries(const std::vector<Activity>& activities) {
    std::vector<EarningsPoint> points;
    double money = 0;
    double exp = 0;
    for (const Activity& activity : activities) {
        if (!activity.succeeded)
            continue;
        money += textToNumber(activity.money);
        exp += textToNumber(activity.exp);
        // textToDateSerial counts days, so multiplying by 86400 gives seconds. Failed records add
        // nothing and give no point, so the totals run through successes only.
        points.push_back({textToDateSerial(activity.time) * 86400.0, money, exp});
    }
    return points;
}
