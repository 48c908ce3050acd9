/*
 * Checks the exact text of the park, report and ticket command bodies, and the texts built from
 * command replies, against literals. Expected GBK text is written as UTF-8 and converted with
 * utf8ToLocal or localToUtf8, so every comparison is byte for byte.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/commands_protocol.h"
#include "text/encoding.h"

namespace {

// The literals fix the order of the fields as well as their values, so reordering fields in a
// builder fails here.
TEST(CommandBodies, FieldsInTheGamesOrder) {
    EXPECT_EQ(buildParkBody("3", "2000004", "675171528"),
              "parkno=3&carnum=2&cmd=101&pid=0&carid=2000004&opuin=675171528");
    EXPECT_EQ(buildReportBody("2", "429641523", "675171528", "2000006"),
              "cmd=103&parkno=2&uin=429641523&opuin=675171528&carid=2000006");

    // The aggregate fills words, confiscateAll, car id, lot number and operator uin in that order;
    // the expected body shows confiscateAll true giving type=0.
    TicketRequest ticket{utf8ToLocal("别停这"), true, "2000005", "2", "675171528"};
    EXPECT_EQ(buildTicketBody(ticket), "words=" + utf8ToLocal("别停这") +
                                           "&note=0&type=0&cmd=102&carid=2000005&parkno=2"
                                           "&opuin=675171528");
    ticket.confiscateAll = false;
    // Typed words are percent-encoded, so "&" and "=" cannot start new fields, while the GBK words
    // above go in as raw bytes; confiscateAll false gives type=1.
    ticket.words = "a&b=1";
    EXPECT_EQ(buildTicketBody(ticket),
              "words=a%26b%3D1&note=0&type=1&cmd=102&carid=2000005&parkno=2&opuin=675171528");
}

TEST(CommandReplies, ReportRefusalsByCode) {
    struct Case {
        const char* code;
        const char* text;
    } cases[] = {
        {"-31034", "行行好，已经举报过一次了，好友停车赚钱不容易哦！"},
        {"-31030", "操作失败请稍候再试!"},
        {"-31035", "对不起，他现在还不是您的好友，不能举报！"},
        {"-31036", "对不起，该车已经开走啦，举报不成功。"},
        {"", "对不起，该车已经开走啦，举报不成功。"},
    };
    // An empty code gets the same text as -31036.
    for (const Case& c : cases)
        EXPECT_EQ(localToUtf8(reportRefusalText(c.code)), c.text) << c.code;
    EXPECT_EQ(reportRefusalText("-31034"), alreadyReportedText());
    EXPECT_EQ(localToUtf8(earnedText("150", "3")), "举报成功，收入：150金币，经验增加：3");
}

TEST(CommandReplies, ReportHistoryAndTicketWords) {
    std::vector<ReportHistoryEntry> history = reportHistoryOf(
        "<parker code=\"0\">\n<opuin value=\"513139424\" times=\"2\" nick=\"a\"></opuin>\n"
        "<opuin value=\"429641523\" times=\"1\"></opuin>\n</parker>");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].uin, "513139424");
    EXPECT_EQ(history[0].times, "2");
    EXPECT_EQ(history[1].uin, "429641523");
    EXPECT_TRUE(reportHistoryOf("<parker code=\"0\"/>").empty());

    // The length counts bytes in the local encoding, so two GBK characters give 4 of the 50.
    EXPECT_EQ(ticketWordsLengthText("0123456789"), "10/50");
    EXPECT_EQ(ticketWordsLengthText(utf8ToLocal("停车")), "4/50");
}

} // namespace
