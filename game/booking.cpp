/*
 * Records a command, and on success adds its money and experience to the program-wide totals, then
 * rewrites the top strip's two labels from those totals.
 */
#include "game/booking.h"

#include "image/state.h"
#include "text/encoding.h"

void bookCommand(MainWindow& main, const std::string& command, const CommandTarget& target,
                 const GameReply& reply) {
    recordCommand(command, target, reply);
    if (!reply.succeeded())
        return;
    ProgramState& state = programState();
    addToTotal(state.earnedMoneyTotal, reply.money());
    addToTotal(state.earnedExpTotal, reply.expadd());
    main.透明标签_赞了.setText(state.earnedMoneyTotal + utf8ToLocal("金"));
    main.透明标签_增加.setText(state.earnedExpTotal + utf8ToLocal("点"));
}
