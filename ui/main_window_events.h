#pragma once

#include "forms/main_window.h"

// Installs every event handler of the main window: which control, which
// event, which operation. The handlers refer to the window's own form, which
// lives as long as the window and its handlers.
void connectMainWindowHandlers(MainWindow& main);
