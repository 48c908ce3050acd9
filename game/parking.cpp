#include "game/parking.h"

#include "game/code_prompt.h"
#include "game/commands_protocol.h"
#include "game/earnings.h"
#include "game/requests.h"
#include "image/runtime_services.h"
#include "text/encoding.h"

bool parkCar(MainWindow& main, const std::string& place, const std::string& carId,
             const std::string& lotOwner) {
    GameReply reply = sendAnsweringChallenges(
        gameFormSender(kParkPath), buildParkBody(place, carId, lotOwner), kParkChallenge,
        [&main] { return askVerificationCode(promptSoundOf(main), utf8ToLocal("停车")); });
    if (!reply.succeeded())
        return false;
    bookEarnings(main, reply);
    if (main.按钮4.enabled()) {
        showMessage(utf8ToLocal("停车，预计收入：") + reply.money() +
                        utf8ToLocal("金币，经验增加：") + reply.expadd(),
                    utf8ToLocal("提示"));
    }
    return true;
}
