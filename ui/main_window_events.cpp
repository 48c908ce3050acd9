#include "ui/main_window_events.h"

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
    // clang-format on
}
