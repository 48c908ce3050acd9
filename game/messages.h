#pragma once

#include <string>

#include "forms/main_window.h"
#include "forms/message_window.h"

// Short messages to a friend, from the message window.

// Sends a message; tells the player "留言成功！" or "??". True on success.
bool sendMessage(const std::string& words, const std::string& account);

// The message window's operations.

// When it opens: the friend picked in the friend list is the recipient, named
// in the title.
void initMessageWindow(MessageWindow& window, MainWindow& main);
// "留言": sends the words; a sent message empties the field.
void submitMessage(MessageWindow& window);
// Every change of the words: "(n/50)" and what is left, in bytes.
void showMessageLength(MessageWindow& window);
// A phrase chosen from the list replaces the words; the list hides.
void choosePhrase(MessageWindow& window);
