#include "game/parking.h"

#include <vector>

#include "game/booking.h"
#include "game/commands_protocol.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/lot.h"
#include "game/requests.h"
#include "game/session_expiry.h"
#include "game/settings_lists.h"
#include "game/verification_code.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/encoding.h"
#include "text/numbers.h"

namespace {

// One park fewer free in the friend's row: a count, or "满" when none is left
// (a cell that is not a number counts as 0).
void countDownFreePlaces(ListView& friends, int row) {
    const int64_t left = textToInteger(friends.cellText(row, kFriendFreePlaces)) - 1;
    friends.setCellText(row, kFriendFreePlaces, left <= 0 ? fullLotText() : std::to_string(left));
}

} // namespace

bool autoParkRunning(const MainWindow& main) {
    return !main.按钮4.enabled();
}

bool parkCar(MainWindow& main, const std::string& place, const std::string& carId,
             const std::string& lotOwner) {
    GameReply reply = sendAnsweringChallenges(
        gameFormSender(kParkPath), buildParkBody(place, carId, lotOwner), kParkChallenge,
        [] { return askVerificationCode(utf8ToLocal("停车")); });
    bookCommand(main, utf8ToLocal("停车"), {lotOwner, place, carId}, reply);
    if (!reply.succeeded())
        return false;
    if (!autoParkRunning(main)) {
        showMessage(utf8ToLocal("停车，预计收入：") + reply.money() +
                        utf8ToLocal("金币，经验增加：") + reply.expadd(),
                    utf8ToLocal("提示"));
    }
    return true;
}

void parkIntoSelectedLot(MainWindow& main) {
    ListView& friends = main.超级列表框_好友列表;
    const int friendRow = friends.selectedRow();
    if (friendRow < 0 || friendRow >= friends.rowCount())
        return;
    const std::string owner = friends.cellText(friendRow, kFriendUin);
    const std::vector<std::string> freePlaces =
        showLot(main, owner, friends.cellText(friendRow, kFriendNick));

    ListView& cars = main.超级列表框_我的汽车;
    for (const std::string& place : freePlaces) {
        for (int row = 0; row < cars.rowCount() && !sessionExpired(); ++row) {
            if (cars.cellText(row, kMyCarLot) != kCarAtHome)
                continue;
            if (parkCar(main, place, cars.cellText(row, kMyCarId), owner)) {
                cars.setCellText(row, kMyCarLot, kCarJustParked);
                countDownFreePlaces(friends, friendRow);
                break;
            }
        }
    }
    fetchMyCars(main);
}

void runAutoPark(MainWindow& main) {
    // While 详细 refreshes the friends' rows they are half written: park
    // later, and leave 自动停车 as it is, so that it still answers then.
    if (detailsRefreshRunning(main))
        return;
    main.按钮4.setEnabled(false);
    refreshFriendDetails(main);
    ListView& friends = main.超级列表框_好友列表;
    const std::string& me = programState().loginAccount;
    for (int row = 0; row < friends.rowCount() && !sessionExpired(); ++row) {
        const std::string account = friends.cellText(row, kFriendUin);
        if (isFullLotCell(friends.cellText(row, kFriendFreePlaces)) ||
            !isCleanLotCell(friends.cellText(row, kFriendClean)) || account == me ||
            inNoParkList(main, account))
            continue;
        friends.selectRow(row);
        parkIntoSelectedLot(main);
    }
    main.按钮4.setEnabled(true);
}
