#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/reply.h"

// What the game commands did: one record per command sent, with the game's
// answer. The records go to the activity sink that the program installs
// (the log on the "记录" page, the store, standard output when headless).
// Texts are GBK. A record never holds a password, a digest or a cookie: only
// the fields below, filled from the command and the game's reply.

struct Activity {
    std::string time;     // "2026-12-13 04:11:21", the program's clock
    std::string command;  // "停车", "贴条", "举报", "购买", "换购", "留言"
    std::string lotOwner; // the lot's owner (park, ticket, report)
    std::string place;    // the place in that lot
    std::string car;      // the car's id, or the model bought
    std::string money;    // what the game paid, decimal text; empty for none
    std::string exp;      // the experience added, decimal text
    bool succeeded = false;
    std::string outcome; // the game's words, or "成功"
};

// One activity as a line of text, without the line break:
// "2026-12-13 04:11:21 停车 车场 513139424 车位 3 车辆 2000003 金 100 经验 10 成功".
// Empty fields are left out.
std::string activityLine(const Activity& activity);

// What a command was sent for: a lot's owner, a place in it and a car (or a
// message's recipient, or a model bought); any may be empty.
struct CommandTarget {
    std::string lotOwner;
    std::string place;
    std::string car;
};

// A command's record from the game's reply: the money, the experience and the
// outcome (the game's message on a refusal, its code when it said nothing, or
// "无回应" for no reply at all). The time is the clock's now.
Activity activityOf(const std::string& command, const CommandTarget& target,
                    const GameReply& reply);

// The one place where commands are recorded: activityOf handed to the sink.
void recordCommand(const std::string& command, const CommandTarget& target, const GameReply& reply);

// The time stamp of the program's clock (image/runtime_services.h).
std::string activityTimeNow();

// The time stamp of midnight that began the clock's day, `daysBack` days
// ago (0: today). Time stamps compare as texts, so records before it sort
// before it.
std::string activityDayStart(int daysBack);

using ActivitySink = std::function<void(const Activity&)>;

// Where recordActivity sends records; an empty sink drops them.
void setActivitySink(ActivitySink sink);

// Hands a record to the sink.
void recordActivity(const Activity& activity);

// A point of the earnings chart: the money and experience earned up to a
// record, at its time (seconds from the day the clock counts from).
struct EarningsPoint {
    double seconds = 0;
    double money = 0;
    double exp = 0;
};

// The run's earnings over time: one point for each successful record, the
// totals summed from the first record on; records in the order they came.
std::vector<EarningsPoint> earningsSeries(const std::vector<Activity>& activities);
