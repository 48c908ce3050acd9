#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/news_protocol.h"
#include "text/encoding.h"

namespace {

TEST(NewsText, TagsAndNameMarkersGoWordsStay) {
    struct Case {
        const char* text;
        const char* clean;
    } cases[] = {
        {"", ""},
        {"<a href=\"javascript:;\" title=\"1\">{ifni}小明{/if}</a>给您留言：你好",
         "小明给您留言：你好"},
        {"把<b>车</b>停在了{ifni}{/if}您的车位", "把车停在了您的车位"},
        {"a < b", "a < b"},                     // no closing bracket: not a tag
        {"<<x>>", ">"},                         // the shortest tag from the first "<"
        {"{IFNI}kept{/IF}", "{IFNI}kept{/IF}"}, // the markers are exact
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanNewsText(utf8ToLocal(c.text)), utf8ToLocal(c.clean)) << c.text;
}

TEST(NewsFeedPage, EntriesInOrderWithTheirTimes) {
    const std::string page =
        utf8ToLocal("<parker code=\"0\"><ul>\n"
                    "<li><p><a href=\"javascript:;\" title=\"2\">{ifni}小红{/if}</a>给您贴了条</p>"
                    "<span class=\"time\">12-01 08:00</span></li>\n"
                    "<li><p>第二条</p></li>\n"
                    "</ul></parker>");
    std::vector<NewsEntry> entries = newsEntriesOf(page);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, utf8ToLocal("小红给您贴了条"));
    EXPECT_EQ(entries[0].time, "12-01 08:00");
    EXPECT_EQ(entries[1].text, utf8ToLocal("第二条"));
    EXPECT_EQ(entries[1].time, "");
    EXPECT_TRUE(newsEntriesOf("").empty());
    EXPECT_TRUE(newsEntriesOf("<li><p>unfinished").empty());
}

TEST(Messages, BodyAndCounters) {
    EXPECT_EQ(buildMessageBody(utf8ToLocal("你好"), "200"),
              "type=0&words=" + utf8ToLocal("你好") + "&id=1&note=0&touin=200");
    // Typed words cannot end their field or add one.
    EXPECT_EQ(buildMessageBody("a&touin=1", "200"),
              "type=0&words=a%26touin%3D1&id=1&note=0&touin=200");

    struct Case {
        std::string message;
        const char* used;
        const char* left;
    } cases[] = {
        {"", "(0/50)", "您还可以输入50个字符"},
        {"0123456789", "(10/50)", "您还可以输入40个字符"},
        {utf8ToLocal("你好"), "(4/50)", "您还可以输入46个字符"},
    };
    for (const Case& c : cases) {
        MessageLength length = messageLengthTexts(c.message);
        EXPECT_EQ(length.used, c.used);
        EXPECT_EQ(localToUtf8(length.left), c.left);
    }
}

} // namespace
