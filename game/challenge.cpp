#include "game/challenge.h"

#include "game/form_body.h"
#include "image/state.h"

GameReply sendAnsweringChallenges(const SendBody& send, const std::string& body,
                                  std::string_view challenge, const AskCode& ask) {
    std::string& lastActionCode = programState().lastActionCode;
    GameReply reply = send(body);
    lastActionCode = reply.homeCode();
    while (lastActionCode == challenge) {
        // The code is typed by the player: it must not end its field.
        const std::string code = ask();
        // No code will come (the program is ending): the command is given up
        // rather than sent again and again without one.
        if (code.empty())
            break;
        reply = send(body + "&code=" + encodeTypedValue(code));
        lastActionCode = reply.homeCode();
    }
    return reply;
}
