#pragma once

#include "forms/main_window.h"
#include "game/reply.h"

// Books what a successful command earned: the reply's "money" and "expadd"
// join the run's totals, which the top strip shows as "N金" and "N点".
void bookEarnings(MainWindow& main, const GameReply& reply);
