/*
 * Checks the news page handlers of the main window against the feeds a served game world returns.
 * feedTexts fetches a feed directly and cuts it with the same decoding and parsing as the page.
 * The filled list columns can then be compared with what the world serves.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/news.h"
#include "game/records.h"
#include "game/requests.h"
#include "game/services.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "text/entities.h"

namespace {

using News = GameTest;

// Collects one column of every row, from top to bottom.
std::vector<std::string> column(const ListView& list, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < list.rowCount(); ++row)
        cells.push_back(list.cellText(row, column));
    return cells;
}

// What the world serves for a feed, cut as the page does.
std::vector<std::string> feedTexts(NewsFeed feed) {
    std::vector<std::string> texts;
    // Hex entities are decoded before the page is cut into entries.
    for (const NewsEntry& entry :
         newsEntriesOf(decodeHexEntities(getGamePage(newsFeedPath(feed)).text())))
        texts.push_back(entry.text);
    return texts;
}

TEST_F(News, EnteringThePageShowsTheCarsFeedWhateverTabWasLast) {
    ASSERT_FALSE(feedTexts(NewsFeed::cars).empty()) << "a fresh world has news";
    ASSERT_FALSE(feedTexts(NewsFeed::lot).empty());
    main().超级列表框_我的车位近况.addRow({"old", "row"});
    main().高级选择夹2.setCurrentIndex(kLotNewsPage);
    // Even with the lot tab current, showCarNews fills the car list and empties the lot list.
    showCarNews(main());
    EXPECT_EQ(column(main().超级列表框_我的车子近况, 0), feedTexts(NewsFeed::cars));
    EXPECT_EQ(main().超级列表框_我的车位近况.rowCount(), 0) << "both lists are emptied";
    EXPECT_EQ(localToUtf8(main().透明标签_获取信息进度.text()), "数据获取完毕。。。");

    showNewsPage(main());
    EXPECT_EQ(column(main().超级列表框_我的车位近况, 0), feedTexts(NewsFeed::lot));
}

TEST_F(News, FailedFeedLeavesTheListEmptyAndFinishes) {
    // The fetch fails on a closed port, yet the list is still cleared and the progress label still
    // reaches its finished text.
    useServer("http://127.0.0.1:1"); // nothing listens there
    main().超级列表框_我的车子近况.addRow({"old"});
    showCarNews(main());
    EXPECT_EQ(main().超级列表框_我的车子近况.rowCount(), 0);
    EXPECT_EQ(localToUtf8(main().透明标签_获取信息进度.text()), "数据获取完毕。。。");
}

} // namespace
