/*
 * Binds each listed control, timer and menu item of the main window to one operation from the game
 * and UI modules, with nothing kept between events. The three helpers turn a plain function or a
 * pop-up menu into an EventHandler that ignores the event's arguments. Two handlers capture the
 * MainWindow by reference, so the window must outlive every handler connected here. The small
 * handlers in the anonymous namespace combine steps for events that need more than one operation.
 */
#include "ui/main_window_events.h"

#include "game/friends.h"
#include "game/lot.h"
#include "game/market.h"
#include "game/messages.h"
#include "game/news.h"
#include "game/parking.h"
#include "game/scan.h"
#include "game/settings_lists.h"
#include "game/tickets.h"
#include "text/memory.h"
#include "ui/account_settings.h"
#include "ui/activity_sink.h"
#include "ui/automation.h"
#include "ui/friend_details.h"
#include "ui/login_session.h"
#include "ui/message_window.h"
#include "ui/server_settings_dialog.h"
#include "ui/startup.h"
#include "ui/work_schedule.h"

namespace {

// A handler that runs an operation on the main window.
EventHandler run(MainWindow& main, void (*operation)(MainWindow&)) {
    // Captures the window by reference and the function pointer by value; the EventArgs are
    // discarded, so an operation cannot tell which event or control called it.
    return [&main, operation](const EventArgs&) { operation(main); };
}

// A handler that runs an operation that needs no window.
EventHandler run(void (*operation)()) {
    // For operations that need no window, such as trimWorkingSet and editServerSettings; only the
    // function pointer is captured.
    return [operation](const EventArgs&) { operation(); };
}

// A handler that shows a pop-up menu.
EventHandler popUp(MenuItem& menu) {
    // The menu is a member of the main window, captured by reference, so it lives as long as the
    // window does.
    return [&menu](const EventArgs&) { menu.popup(); };
}

// The main tab control changed page: the top strip stays in front of it, and
// some pages load what they show.
void mainPageChanged(MainWindow& main) {
    // Runs on every page change, before any page loads its contents, so the earnings labels are
    // put back above the tab control whichever page is now shown; the friend count is refreshed
    // for every page too.
    raiseEarningsLabels(main);
    showFriendCount(main);
    // Only the news and activity pages load their contents on this event; the current index is
    // read again for each check.
    if (main.高级选择夹1.currentIndex() == kNewsPage)
        showCarNews(main);
    if (main.高级选择夹1.currentIndex() == kActivityPage)
        showActivityPage(main);
}

// The ticket words changed: their length shows, and they are kept with the
// other options.
void ticketWordsChanged(MainWindow& main) {
    // Both steps run on each change of 编辑框3, so the options are saved after every edit, not only
    // when the field is left.
    showTicketWordsLength(main);
    saveAccountOptions(main);
}

// The working hours changed: the line under them tells what they now mean,
// and they are kept with the other options.
void workingHoursChanged(MainWindow& main) {
    // Reached from both the working-hours field and the random-offset field, so a change to either
    // one refreshes the explanatory line and saves the options.
    showWorkingHours(main);
    saveAccountOptions(main);
}

} // namespace

void connectMainWindowHandlers(MainWindow& main) {
    // clang-format off
    // control                          event                       operation
    main.window.onCreated(                                          run(main, completeStartUp));
    // The three clocks drive separate work: 时钟1 trims memory, 时钟2 runs the per-minute tick, and
    // 时钟3 runs the automation.
    main.时钟1.onTick(                                              run(trimWorkingSet));
    main.时钟2.onTick(                                              run(main, tickMinute));
    main.时钟3.onTick(                                              run(main, runAutomation));
    // Both the sign-in and the sign-out items open the login window; afterwards showLoginWindow
    // calls updateSignInMenu, which shows whichever item fits loginAccount.
    main.菜单_登陆.onClicked(                                       run(main, showLoginWindow));
    main.菜单_注销.onClicked(                                       run(main, showLoginWindow));
    main.菜单_服务器设置.onClicked(                                 run(editServerSettings));
    main.高级选择夹1.onPageChanged(                                 run(main, mainPageChanged));

    // lot
    main.超级列表框_我的车场.onRightClicked(                        run(main, showLotMenu));
    main.菜单_贴条.onClicked(                                       run(main, ticketCar));
    main.菜单_刷新信息.onClicked(                                   run(main, refreshLotInformation));
    main.菜单_返回我的车场.onClicked(                               run(main, showMyLot));

    // friends
    main.按钮3.onClicked(                                           run(main, refreshFriendDetails));
    main.按钮4.onClicked(                                           run(main, runAutoPark));
    main.按钮_排名.onClicked(                                       run(main, toggleFriendRanking));
    main.超级列表框_好友列表.onPicked(                              run(main, pickFriend));
    // A right-click on the friend list pops up 菜单_停车, whose items are connected on the lines that
    // follow.
    main.超级列表框_好友列表.onRightClicked(                        popUp(main.菜单_停车));
    main.菜单_自动停车.onClicked(                                   run(main, parkIntoSelectedLot));
    main.菜单_刷新.onClicked(                                       run(main, reloadFriendList));
    main.菜单_举报TA.onClicked(                                     run(main, showFriendDetailsWindow));
    main.菜单_给TA留言.onClicked(                                   run(main, openMessageWindow));
    main.菜单_查看TA的停车场信息.onClicked(                         run(main, openFriendLot));

    // scan
    main.按钮_开始扫描.onClicked(                                   run(main, pressScanButton));
    main.超级列表框_搜索车辆.onDoubleClicked(                       run(main, reportFromScanList));

    // market
    main.组合框_类型.onSelectionChanged(                            run(main, listCarsOfCategory));
    main.超级列表框_车市车辆信息.onPicked(                          run(main, showCarColours));
    main.组合框_颜色.onSelectionChanged(                            run(main, changeCarColour));
    main.按钮1.onClicked(                                           run(main, buyCar));
    main.按钮2.onClicked(                                           run(main, exchangeCar));

    // settings
    main.选择框1.onClicked(                                         run(main, saveAccountOptions));
    main.编辑框1.onChanged(                                         run(main, saveAccountOptions));
    main.编辑框3.onChanged(                                         run(main, ticketWordsChanged));
    main.选择框2.onClicked(                                         run(main, saveAccountOptions));
    main.编辑框2.onChanged(                                         run(main, saveAccountOptions));
    main.选择框3.onClicked(                                         run(main, saveAccountOptions));
    main.选择框4.onClicked(                                         run(main, saveAccountOptions));
    main.单选框1.onClicked(                                         run(main, saveAccountOptions));
    main.单选框2.onClicked(                                         run(main, saveAccountOptions));
    main.编辑框_举报数量.onChanged(                                 run(main, saveAccountOptions));
    main.编辑框_工作时间.onChanged(                                 run(main, workingHoursChanged));
    main.编辑框_随机偏移.onChanged(                                 run(main, workingHoursChanged));
    // Each settings list has its own pop-up menu, and each menu's item adds a friend to a list or
    // removes one from it.
    main.超级列表框_设置好友列表.onRightClicked(                    popUp(main.菜单_设置菜单));
    main.菜单_添加到不贴条列表.onClicked(                           run(main, addNoTicketFriend));
    main.菜单_添加到不停车列表.onClicked(                           run(main, addNoParkFriend));
    main.超级列表框_不贴条列表.onRightClicked(                      popUp(main.菜单_不贴条菜单));
    main.菜单_从不贴条列表中删除.onClicked(                         run(main, removeNoTicketFriend));
    main.超级列表框_设置不停车列表.onRightClicked(                  popUp(main.菜单_不停车菜单));
    main.菜单_从不停车列表中删除.onClicked(                         run(main, removeNoParkFriend));

    // news
    main.高级选择夹2.onPageChanged(                                 run(main, showNewsPage));
    main.按钮_举报我的好友刷新.onClicked(                           run(main, loadReportHistory));
    // clang-format on
}
