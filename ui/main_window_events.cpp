#include "ui/main_window_events.h"

#include "game/lot.h"
#include "game/market.h"
#include "text/pacing.h"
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

} // namespace

void connectMainWindowHandlers(MainWindow& main) {
    // clang-format off
    // control                  event                  operation
    main.window.onCreated(                             run(main, completeStartUp));
    main.时钟1.onTick(                                 run(trimWorkingSet));
    main.菜单_登陆.onClicked(                          run(main, showLoginWindow));
    main.菜单_注销.onClicked(                          run(main, showLoginWindow));
    main.超级列表框_我的车场.onRightClicked(            run(main, showLotMenu));
    main.菜单_刷新信息.onClicked(                      run(main, refreshLotInformation));
    main.菜单_返回我的车场.onClicked(                  run(main, showMyLot));
    main.组合框_类型.onSelectionChanged(               run(main, listCarsOfCategory));
    main.超级列表框_车市车辆信息.onPicked(             run(main, showCarColours));
    main.组合框_颜色.onSelectionChanged(               run(main, changeCarColour));
    main.按钮1.onClicked(                              run(main, buyCar));
    main.按钮2.onClicked(                              run(main, exchangeCar));
    // clang-format on
}
