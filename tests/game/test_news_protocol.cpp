/*
 * Checks how news text loses its markup and how a feed page is cut into entries, each with text
 * and time.
 */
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
    // Both the input and the expected text go through the local encoding, so cleaning is tested on
    // the bytes the game sends.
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
    // Each li gives one entry: its p text cleaned, and the time span's text, or empty when the
    // span is missing.
    std::vector<NewsEntry> entries = newsEntriesOf(page);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, utf8ToLocal("小红给您贴了条"));
    EXPECT_EQ(entries[0].time, "12-01 08:00");
    EXPECT_EQ(entries[1].text, utf8ToLocal("第二条"));
    EXPECT_EQ(entries[1].time, "");
    EXPECT_TRUE(newsEntriesOf("").empty());
    // An item cut off before it ends gives no entry.
    EXPECT_TRUE(newsEntriesOf("<li><p>unfinished").empty());
}

} // namespace
