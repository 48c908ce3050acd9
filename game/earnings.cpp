#include "game/earnings.h"

#include "image/state.h"
#include "text/encoding.h"

// Adds the reply's money and experience to the run's totals in programState, then shows both
// totals with their units in the top strip.
void bookEarnings(MainWindow& main, const GameReply& reply) {
    ProgramState& state = programState();
    addToTotal(state.earnedMoneyTotal, reply.money());
    addToTotal(state.earnedExpTotal, reply.expadd());
    main.透明标签_赞了.setText(state.earnedMoneyTotal + utf8ToLocal("金"));
    main.透明标签_增加.setText(state.earnedExpTotal + utf8ToLocal("点"));
}
