#pragma once

#include <string>

#include "forms/main_window.h"
#include "game/activity.h"
#include "game/reply.h"

// Books a park, ticket or report once its outcome is known: the command goes
// into the activity log with the game's answer, and on success the reply's
// "money" and "expadd" join the run's totals, which the top strip shows as
// "N金" and "N点".
void bookCommand(MainWindow& main, const std::string& command, const CommandTarget& target,
                 const GameReply& reply);
