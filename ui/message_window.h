#pragma once

#include "forms/main_window.h"
#include "forms/message_window.h"

// "给TA留言" of the friend list's menu: the message window for the picked
// friend, shown modally; nothing when no friend is picked.
void openMessageWindow(MainWindow& main);

// The window's handlers: the recipient when it opens, sending, the two
// counters, the phrase list and "取消".
void connectWindowHandlers(MessageWindow& window, MainWindow& main);
