#include "game/scan.h"

#include <cstdint>
#include <utility>

#include "game/friends_protocol.h"
#include "game/requests.h"
#include "game/settings_lists.h"
#include "image/state.h"
#include "text/encoding.h"
#include "text/numbers.h"
#include "text/pacing.h"

namespace {

struct Captions {
    std::string start = utf8ToLocal("开始扫描");
    std::string stop = utf8ToLocal("停止扫描");
    std::string resume = utf8ToLocal("继续扫描");
};

const Captions& captions() {
    static const Captions converted;
    return converted;
}

// A scan is under way. Its page waits let the window run, so the button can
// be pressed again inside it: "继续扫描" then only sets the caption back, and
// the running scan goes on, rather than a second scan walking the same
// friends from inside the first.
bool scanRunning = false;

// Whether the scan reads the friend's cars: not for the no-ticket list, not
// for the player, not for a record without an account.
bool scansFriend(MainWindow& main, const FriendRecord& f) {
    return !f.uin.empty() && f.uin != programState().loginAccount && !inNoTicketList(main, f.uin);
}

void listReportableCars(MainWindow& main, const GameReply& page, const std::string& account,
                        const std::string& nickname) {
    for (ListLine& line : reportableCarLines(page.text(), account, nickname, programState())) {
        Label& found = main.标签_发现的总数;
        found.setText(std::to_string(textToInteger(found.text()) + 1));
        main.超级列表框_搜索车辆.addRow(std::move(line.cells), line.icon);
    }
}

} // namespace

void pressScanButton(MainWindow& main) {
    Button& button = main.按钮_开始扫描;
    const std::string caption = button.caption();
    if (caption == captions().start) {
        button.setCaption(captions().stop);
        main.标签_扫描数.setText("0");
        main.标签_发现的总数.setText("0");
        pumpMessages(0);
        runScan(main);
    } else if (caption == captions().stop) {
        button.setCaption(captions().resume);
        runScan(main);
    } else if (caption == captions().resume) {
        button.setCaption(captions().stop);
        runScan(main);
    }
}

void runScan(MainWindow& main) {
    if (scanRunning)
        return;
    scanRunning = true;
    struct EndOfScan {
        ~EndOfScan() { scanRunning = false; }
    } endOfScan;
    const ProgramState& state = programState();
    const int64_t done = textToInteger(main.标签_扫描数.text());
    if (done == 0)
        main.超级列表框_搜索车辆.clear();
    const int64_t remaining = state.friendCount - done;
    if (remaining <= 0)
        return;

    // Position i of the walk is friend done + 1 + i; whether and which page it
    // needs is asked again when its turn comes.
    GamePagesAhead pages(static_cast<size_t>(remaining), [&](size_t i) {
        const FriendRecord f = friendAt(state, done + 1 + static_cast<int64_t>(i));
        return scansFriend(main, f) ? carPagePath(f.uin) : std::string();
    });
    Button& button = main.按钮_开始扫描;
    for (int64_t i = 1; i <= remaining; ++i) {
        if (button.caption() == captions().resume)
            return;
        if (textToInteger(main.标签_发现的总数.text()) >=
            textToInteger(main.编辑框_举报数量.text())) {
            button.setCaption(captions().start);
            return;
        }
        const FriendRecord f = friendAt(state, done + i);
        if (scansFriend(main, f))
            listReportableCars(main, pages.take(static_cast<size_t>(i - 1), carPagePath(f.uin)),
                               f.uin, f.nick);
        main.标签_扫描数.setText(std::to_string(done + i));
    }
}
