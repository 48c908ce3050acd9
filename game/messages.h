#pragma once

#include <string>

#include "forms/main_window.h"
#include "forms/message_window.h"

// Short messages to a friend, from the message window.

// Sends a message; tells the player "留言成功！" or "??". True on success.
bool sendMessage(const std::string& words, const std::string& account);

// Opens the message window modally for the friend picked in the friend list;
// nothing when no friend is picked.
void openMessageWindow(MainWindow& main);

// Installs the message window's handlers: the title from the picked friend
// when it opens, sending, the two counters, the phrase list and "取消".
void connectMessageWindowHandlers(MessageWindow& window, MainWindow& main);
