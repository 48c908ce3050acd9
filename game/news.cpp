#include "game/news.h"

#include "game/requests.h"
#include "text/encoding.h"
#include "text/entities.h"
#include "text/pacing.h"

namespace {

ListView& listOf(MainWindow& main, NewsFeed feed) {
    return feed == NewsFeed::cars ? main.超级列表框_我的车子近况 : main.超级列表框_我的车位近况;
}

void refreshNews(MainWindow& main, NewsFeed feed) {
    main.透明标签_获取信息进度.setText(utf8ToLocal("请稍后正在获取信息。。"));
    main.超级列表框_我的车子近况.clear();
    main.超级列表框_我的车位近况.clear();
    pauseResponsive(1000000);
    loadNewsFeed(main, feed);
    main.透明标签_获取信息进度.setText(utf8ToLocal("数据获取完毕。。。"));
}

} // namespace

void loadNewsFeed(MainWindow& main, NewsFeed feed) {
    GameReply reply = getGamePage(newsFeedPath(feed));
    std::vector<ListRow> rows;
    for (NewsEntry& entry : newsEntriesOf(decodeHexEntities(reply.text())))
        rows.push_back(ListRow{{std::move(entry.text), std::move(entry.time)}});
    listOf(main, feed).setRows(std::move(rows));
}

void showCarNews(MainWindow& main) {
    refreshNews(main, NewsFeed::cars);
}

void showNewsPage(MainWindow& main) {
    refreshNews(main,
                main.高级选择夹2.currentIndex() == kCarNewsPage ? NewsFeed::cars : NewsFeed::lot);
}
