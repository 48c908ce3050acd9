/*
 * Checks how command records are built from game replies, summed into an earnings series and
 * written as one line of text. Replies are wrapped in GameReply and texts pass through utf8ToLocal
 * and localToUtf8, so the expectations can be written in UTF-8.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/activity.h"
#include "game/reply.h"
#include "text/encoding.h"

namespace {

// Builds a park record in which only the time, the success flag and the money and experience texts
// vary, which are the fields the earnings series reads.
Activity record(const char* time, bool succeeded, const char* money, const char* exp) {
    Activity activity;
    activity.time = time;
    activity.command = utf8ToLocal("停车");
    activity.succeeded = succeeded;
    activity.money = money;
    activity.exp = exp;
    return activity;
}

TEST(Activity, TheEarningsSeriesSumsTheSuccessfulRecordsInTheirOrder) {
    const std::vector<Activity> log = {
        record("2026-12-13 10:00:00", true, "0", "10"),
        record("2026-12-13 10:01:00", false, "", ""),
        record("2026-12-13 10:02:30", true, "1867", "5"),
        record("2026-12-13 10:03:00", true, "", ""),
    };
    // The failed record gives no point, so four records make three points. The totals run on:
    // experience 10, then 10 + 5 = 15. The last success has empty figures and repeats the totals.
    // Seconds come from the time stamps, so 10:02:30 − 10:00:00 gives 150.
    const std::vector<EarningsPoint> points = earningsSeries(log);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].money, 0);
    EXPECT_EQ(points[0].exp, 10);
    EXPECT_EQ(points[1].money, 1867);
    EXPECT_EQ(points[1].exp, 15);
    EXPECT_EQ(points[2].money, 1867) << "a success without figures keeps the totals";
    EXPECT_NEAR(points[1].seconds - points[0].seconds, 150, 1e-3);
    EXPECT_TRUE(earningsSeries({}).empty());
}

TEST(Activity, RecordsTakeTheGamesWordsAndLinesLeaveOutEmptyFields) {
    struct Case {
        const char* reply;
        bool succeeded;
        const char* outcome;
    } cases[] = {
        {R"(<VOXAHOME code="0" money="1867" expadd="5" message=""/>)", true, "成功"},
        {R"(<VOXAHOME code="-31022" money="0" expadd="0" message="该车已经开走啦"/>)", false,
         "该车已经开走啦"},
        {R"(<parker code="-31030" message="&#x64CD;&#x4F5C;&#x5931;&#x8D25;"/>)", false,
         "操作失败"},
        {R"(<parker code="-1001"/>)", false, "失败 -1001"},
        {"", false, "无回应"},
    };
    for (const Case& c : cases) {
        // The outcome is "成功" on success, the reply's message text (entities decoded) when there
        // is one, "失败" with the code when there is none, and "无回应" for an empty reply. Money stays
        // empty exactly when the command failed.
        const Activity activity =
            activityOf(utf8ToLocal("贴条"), {"100001", "3", "2000008"}, GameReply(c.reply));
        EXPECT_EQ(activity.succeeded, c.succeeded) << c.reply;
        EXPECT_EQ(localToUtf8(activity.outcome), c.outcome) << c.reply;
        EXPECT_EQ(activity.money.empty(), !c.succeeded) << c.reply;
    }

    Activity message;
    message.time = "2026-12-13 10:00:00";
    message.command = utf8ToLocal("留言");
    message.lotOwner = "513139424";
    message.outcome = utf8ToLocal("第一行\n第二行");
    // The line puts the lot owner after "车场" and turns the outcome's line break into a space.
    EXPECT_EQ(localToUtf8(activityLine(message)),
              "2026-12-13 10:00:00 留言 车场 513139424 第一行 第二行");
}

} // namespace
