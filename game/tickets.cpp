/*
 * Turns picks in the main window's and the friend-details window's list views into the game's
 * ticket and report commands. Every command is booked with its reply, and the outcome is shown in
 * message boxes. Ticketing goes through sendAnsweringChallenges, which can ask the player for a
 * verification code, while reports are posted directly. Both report entry points pass through
 * reportPickedRow, which checks the row and its icon before calling reportCar. The report history
 * is read as one page and matched to friend nicknames.
 */
#include "game/tickets.h"

#include "game/booking.h"
#include "game/commands_protocol.h"
#include "game/friends_protocol.h"
#include "game/lot_protocol.h"
#include "game/records.h"
#include "game/requests.h"
#include "game/verification_code.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

void tell(const std::string& text, bool systemModal = false) {
    runtime().messageBox(text, utf8ToLocal("提示"), MessageButtons::Ok, systemModal);
}

// Overwrites the row's cells, column by column, up to the length of the shared empty-place cells;
// columns beyond that length keep their text.
void emptyPlace(ListView& lot, int row) {
    const std::vector<std::string>& cells = emptyPlaceCells();
    for (int column = 0; column < static_cast<int>(cells.size()); ++column)
        lot.setCellText(row, column, cells[column]);
}

// Reports the car in a picked row unless its mark says the player has
// reported it already. True when the game took the report.
bool reportPickedRow(MainWindow& main, const ListView& list, int row, const std::string& place,
                     const std::string& lotOwner, const std::string& carOwner,
                     const std::string& carId) {
    // An unpicked row (-1) or a row past the end returns false, and nothing is sent.
    if (row < 0 || row >= list.rowCount())
        return false;
    // The icon is the list's only record of an earlier report; reportFromScanList sets it on
    // success.
    if (list.rowIcon(row) == kIconReportedByPlayer) {
        tell(alreadyReportedText());
        return false;
    }
    return reportCar(main, place, lotOwner, carOwner, carId);
}

} // namespace

void ticketCar(MainWindow& main) {
    ListView& lot = main.超级列表框_我的车场;
    const int row = lot.selectedRow();
    if (row < 0 || row >= lot.rowCount())
        return;
    // Row 0 is place 1, the love place, which cannot be ticketed.
    if (row == 0) {
        runtime().messageBox(utf8ToLocal("爱心车位，无法举报！"), utf8ToLocal("提示："),
                             MessageButtons::Ok, true);
        return;
    }
    TicketRequest ticket;
    ticket.words = main.编辑框3.text();
    ticket.confiscateAll = main.单选框1.checked();
    ticket.carId = lot.cellText(row, kLotCarId);
    // Places count from 1 and rows from 0, so row 3 is sent as place 4.
    ticket.place = std::to_string(row + 1);
    ticket.carOwner = lot.cellText(row, kLotCarOwner);

    GameReply reply = sendAnsweringChallenges(
        gameFormSender(kTicketPath), buildTicketBody(ticket), kTicketChallenge,
        [] { return askVerificationCode(utf8ToLocal("贴条")); });
    // The command is booked whatever the reply, including the empty reply of a failed request.
    bookCommand(main, utf8ToLocal("贴条"),
                {programState().loginAccount, ticket.place, ticket.carId}, reply);
    const bool quiet = programState().batchQuiet;
    if (reply.succeeded()) {
        if (!quiet)
            tell(earnedText(reply.money(), reply.expadd()));
        emptyPlace(lot, row);
    } else if (reply.contains(utf8ToLocal("该车已经开走啦"))) {
        if (!quiet)
            tell(utf8ToLocal("对不起，该车已经开走啦，贴条不成功。"), true);
        emptyPlace(lot, row);
    } else if (!quiet) {
        tell(systemBusyText(), true);
    }
}

bool reportCar(MainWindow& main, const std::string& place, const std::string& lotOwner,
               const std::string& carOwner, const std::string& carId) {
    // Unlike ticketCar, this is posted without the challenge loop; a refusal is shown through
    // reportRefusalText with the game's code.
    GameReply reply = postGameForm(kReportPath, buildReportBody(place, lotOwner, carOwner, carId));
    bookCommand(main, utf8ToLocal("举报"), {lotOwner, place, carId}, reply);
    if (!reply.succeeded()) {
        tell(reportRefusalText(reply.code()));
        return false;
    }
    tell(earnedText(reply.money(), reply.expadd()));
    return true;
}

void reportFromScanList(MainWindow& main) {
    ListView& scan = main.超级列表框_搜索车辆;
    const int row = scan.selectedRow();
    if (reportPickedRow(main, scan, row, scan.cellText(row, kScanPlace),
                        scan.cellText(row, kScanLot), scan.cellText(row, kScanOwner),
                        scan.cellText(row, kScanCarId)))
        scan.setRowIcon(row, kIconReportedByPlayer);
}

void reportFromFriendCars(MainWindow& main, FriendDetailsWindow& details,
                          const std::function<void()>& reload) {
    ListView& cars = details.超级列表框1;
    const int row = cars.selectedRow();
    if (reportPickedRow(main, cars, row, cars.cellText(row, kFriendCarPlace),
                        cars.cellText(row, kFriendCarLot), programState().detailFriendAccount,
                        cars.cellText(row, kFriendCarId)) &&
        reload)
        reload();
}

void loadReportHistory(MainWindow& main) {
    ListView& history = main.超级列表框1;
    history.clear();
    GameReply reply = getGamePage(kReportHistoryPath);
    const ProgramState& state = programState();
    std::vector<ListRow> rows;
    for (ReportHistoryEntry& entry : reportHistoryOf(reply.text())) {
        // The nickname comes from the first matching friend of the last load; an account that is
        // not in the table gets an empty cell.
        std::string nick = friendNickOf(state, entry.uin);
        rows.push_back(ListRow{{std::move(entry.uin), std::move(nick), std::move(entry.times)}});
    }
    history.setRows(std::move(rows));
}

void showTicketWordsLength(MainWindow& main) {
    main.标签11.setText(ticketWordsLengthText(main.编辑框3.text()));
}
