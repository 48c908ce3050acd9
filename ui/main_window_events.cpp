#include "ui/main_window_events.h"

#include "game/friends.h"
#include "game/scan.h"
#include "text/pacing.h"
#include "ui/friend_details.h"
#include "ui/login_session.h"
#include "ui/startup.h"

namespace {

// A handler that runs an operation on the main window.
EventHandler run(MainWindow& main, void (*operation)(MainWindow&)) {
    return [&main, operation](const EventArgs&) { operation(main); };
}

// A handler that runs an operation that needs no window.
EventHandler run(void (*operation)()) {
    return [operation](const EventArgs&) { operation(); };
}

// A handler that shows one of the window's pop-up menus.
EventHandler popUp(MenuItem& menu) {
    return [&menu](const EventArgs&) { menu.popup(); };
}

// The main tab control shows another page.
void pageChanged(MainWindow& main) {
    raiseEarningsLabels(main);
    showFriendCount(main);
}

} // namespace

void connectMainWindowHandlers(MainWindow& main) {
    // clang-format off
    // control                  event                  operation
    main.window.onCreated(                             run(main, completeStartUp));
    main.时钟1.onTick(                                 run(trimWorkingSet));
    main.菜单_登陆.onClicked(                          run(main, showLoginWindow));
    main.菜单_注销.onClicked(                          run(main, showLoginWindow));
    main.高级选择夹1.onPageChanged(                    run(main, pageChanged));
    main.按钮3.onClicked(                              run(main, refreshFriendDetails));
    main.按钮_排名.onClicked(                          run(main, toggleFriendRanking));
    main.超级列表框_好友列表.onPicked(                 run(main, pickFriend));
    main.超级列表框_好友列表.onRightClicked(           popUp(main.菜单_停车));
    main.菜单_刷新.onClicked(                          run(main, reloadFriendList));
    main.菜单_举报TA.onClicked(                        run(main, showFriendDetailsWindow));
    main.菜单_查看TA的停车场信息.onClicked(            run(main, openFriendLot));
    main.按钮_开始扫描.onClicked(                      run(main, pressScanButton));
    // clang-format on
}
