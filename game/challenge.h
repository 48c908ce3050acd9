#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/reply.h"

// The park and ticket commands may be answered with a request for a
// verification code instead of a result. The command is then sent again with
// the code the player types, for as long as the game keeps asking.

// Sends a form body and gives the game's reply.
using SendBody = std::function<GameReply(const std::string& body)>;
// Asks the player for a code and gives what was typed.
using AskCode = std::function<std::string()>;

// Sends `body`. While the reply's VOXAHOME code is `challenge`, asks for a
// code and sends `body` again followed by "&code=" and the typed code: every
// resend starts from the first body, so one code field is ever sent. Each
// VOXAHOME code read is left in lastActionCode, as the dialog leaves the typed
// code there. An empty code ends the loop: the command is given up. Returns
// the last reply.
GameReply sendAnsweringChallenges(const SendBody& send, const std::string& body,
                                  std::string_view challenge, const AskCode& ask);
