#include "game/friends.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/friend_list_load.h"
#include "game/lot.h"
#include "game/parking.h"
#include "game/records.h"
#include "game/requests.h"
#include "image/state.h"
#include "runtime/list_sort.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/pacing.h"
#include "text/sorting.h"

namespace {

// The buffer the friend list's page is received into, kept from load to load.
std::string& friendPageRoom() {
    static std::string room;
    return room;
}

struct Words {
    std::string byExperience = utf8ToLocal("按经验排名");
    std::string byAssets = utf8ToLocal("按资产排名");
    std::string readingLots = utf8ToLocal("正在读取车位");
    std::string detailsTitle = utf8ToLocal(")的信息：");
};

const Words& words() {
    static const Words converted;
    return converted;
}

void sortByColumnDescending(ListView& list, int column) {
    sortListRows(list, column, SortNumber, true, false);
}

// How far the details have come, beside the friend list's title: a list of
// thousands of friends takes a while even with several lots read at once.
class DetailsProgress {
public:
    DetailsProgress(TransparentLabel& title, int rows)
        : title_(title), caption_(title.text()), width_(title.width()), rows_(rows) {
        title_.setGeometry(title_.left(), title_.top(), kWideWidth, title_.height());
        show(0);
    }
    ~DetailsProgress() {
        title_.setText(caption_);
        title_.setGeometry(title_.left(), title_.top(), width_, title_.height());
    }
    DetailsProgress(const DetailsProgress&) = delete;
    DetailsProgress& operator=(const DetailsProgress&) = delete;

    void advance(int done) {
        const auto now = Clock::now();
        if (done < rows_ && now - shown_ < std::chrono::milliseconds(100))
            return;
        show(done);
    }

private:
    using Clock = std::chrono::steady_clock;
    // Room up to the buttons of the same line.
    static constexpr int kWideWidth = 280;

    void show(int done) {
        shown_ = Clock::now();
        title_.setText(caption_ + words().readingLots + " " + std::to_string(done) + "/" +
                       std::to_string(rows_));
    }

    TransparentLabel& title_;
    std::string caption_;
    int width_;
    int rows_;
    Clock::time_point shown_;
};

} // namespace

void fetchFriendList(MainWindow& main) {
    ProgramState& state = programState();
    const size_t capacity = state.friendTable.capacity();
    FriendListLoad load(capacity);
    {
        GameReply page = getGamePage(kFriendListPath, friendPageRoom());
        // The former friends go before the new ones are read, the lists that
        // show them first, their table's room handed to the new load: the
        // two are never held at once, and until the new ones are in place no
        // friend is known.
        main.超级列表框_好友列表.clear();
        main.超级列表框_设置好友列表.clear();
        FriendListLoad former(capacity);
        former.table = std::exchange(state.friendTable, RecordTable<16>(capacity));
        former.count = std::exchange(state.friendCount, 0);
        // Taking the reply apart runs off the window's thread (texts in, a
        // table out), which meanwhile handles its messages.
        runOffThread(
            [&] { load = friendListLoadOf(std::move(page).takeText(), std::move(former)); });
    }
    friendPageRoom() = std::move(load.pageRoom);
    state.friendTable = std::move(load.table);
    state.friendCount = load.count;
    // Both lists show their rows from the table as they are drawn.
    main.超级列表框_好友列表.setRowSource(
        std::make_unique<RankedFriendRows>(state.friendTable, std::move(load.ranking)));
    main.超级列表框_设置好友列表.setRowSource(std::make_unique<SettingsFriendRows>(
        state.friendTable, static_cast<size_t>(state.friendCount)));
}

void reloadFriendList(MainWindow& main) {
    fetchFriendList(main);
}

void toggleFriendRanking(MainWindow& main) {
    Button& button = main.按钮_排名;
    if (button.caption() == words().byExperience) {
        button.setCaption(words().byAssets);
        sortByColumnDescending(main.超级列表框_好友列表, kFriendScore);
    } else {
        button.setCaption(words().byExperience);
        sortByColumnDescending(main.超级列表框_好友列表, kFriendTotalMoney);
    }
}

bool detailsRefreshRunning(const MainWindow& main) {
    return !main.按钮3.enabled();
}

void refreshFriendDetails(MainWindow& main) {
    main.按钮3.setEnabled(false);
    ListView& list = main.超级列表框_好友列表;
    const int rows = list.rowCount();
    {
        // Each row is read when its turn comes, as the list stands then; a
        // lot read ahead for a row that has changed meanwhile is dropped.
        auto friendOfRow = [&list](int row) -> std::string {
            std::string account = list.cellText(row, kFriendUin);
            return account == programState().loginAccount ? std::string() : account;
        };
        GamePagesAhead lots(static_cast<size_t>(rows), [&](size_t row) {
            const std::string account = friendOfRow(static_cast<int>(row));
            return account.empty() ? std::string() : lotPagePath(account);
        });
        DetailsProgress progress(main.透明标签_好友列表, rows);
        for (int row = 0; row < rows; ++row) {
            const std::string account = friendOfRow(row);
            LotSummary summary;
            if (!account.empty())
                summary =
                    lotSummaryOf(lots.take(static_cast<size_t>(row), lotPagePath(account)).text());
            list.setCellText(row, kFriendFreePlaces, summary.freePlaces);
            list.setCellText(row, kFriendLovePlace, summary.lovePlace);
            progress.advance(row + 1);
        }
    }
    main.按钮3.setEnabled(true);
}

void openFriendLot(MainWindow& main) {
    ListView& list = main.超级列表框_好友列表;
    const int row = list.selectedRow();
    if (row < 0)
        return;
    const std::string account = list.cellText(row, kFriendUin);
    programState().lotOwnerNick = list.cellText(row, kFriendNick);
    showLot(main, account, programState().lotOwnerNick);
}

void pickFriend(MainWindow& main) {
    if (!autoParkRunning(main))
        openFriendLot(main);
}

void showFriendCount(MainWindow& main) {
    if (main.高级选择夹1.currentIndex() == kReportPage)
        main.标签_好友总数.setText(std::to_string(programState().friendCount));
}

bool fillFriendDetails(FriendDetailsWindow& details, MainWindow& main) {
    ListView& friends = main.超级列表框_好友列表;
    const int row = friends.selectedRow();
    if (row < 0)
        return false;
    ProgramState& state = programState();
    state.detailFriendAccount = friends.cellText(row, kFriendUin);
    const std::string nickname = friends.cellText(row, kFriendNick);
    std::string carValue = friends.cellText(row, kFriendCarprice);
    details.透明标签_汽车总价.setText(markTenThousands(carValue));
    details.window.setTitle(nickname + "(" + state.detailFriendAccount + words().detailsTitle);
    showFriendCars(details, state.detailFriendAccount);
    return true;
}

void showFriendCars(FriendDetailsWindow& details, const std::string& account) {
    const GameReply page = getGamePage(carPagePath(account));
    std::string cash = page.attribute("cash");
    details.透明标签_现金.setText(markTenThousands(cash));
    details.透明标签_汽车数量.setText(page.attribute("icarnum"));
    std::vector<ListRow> rows;
    for (ListLine& line : friendCarLines(page.text(), account, programState()))
        rows.push_back(ListRow{std::move(line.cells), 0, line.icon});
    details.超级列表框1.setRows(std::move(rows));
}

void showCarIconLegend(MainWindow& main) {
    main.图形按钮1.showListIcon(main.超级列表框_搜索车辆, kIconCanReport);
    main.图形按钮2.showListIcon(main.超级列表框_搜索车辆, kIconReportedByPlayer);
}

void showCarIconLegend(FriendDetailsWindow& details) {
    details.图形按钮1.showListIcon(details.超级列表框1, kIconCanReport);
    details.图形按钮2.showListIcon(details.超级列表框1, kIconReportedByPlayer);
    details.图形按钮3.showListIcon(details.超级列表框1, kIconCannotReport);
}
