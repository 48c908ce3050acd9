#include "ui/automation.h"

#include <string>

#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/parking.h"
#include "game/session_expiry.h"
#include "game/settings_lists.h"
#include "game/tickets.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/fields.h"
#include "text/numbers.h"
#include "text/support.h"
#include "ui/work_schedule.h"

namespace {

// The lot list and the cars list keep a car's minutes in the same columns:
// as a number, and formatted.
static_assert(int{kLotMinutes} == int{kMyCarMinutes} && int{kLotStood} == int{kMyCarStood});
constexpr int kMinutesColumn = kLotMinutes;
constexpr int kDurationColumn = kLotStood;

// A pass of the automation is under way: its requests let the window run
// further ticks, which must not start a second pass over the same lists.
bool passRunning = false;

// The minutes the counters have aged in this run.
uint64_t minutesAged = 0;

// The minutes in a list row when the row has reached a limit; a limit that is
// empty or not a number counts as 0. A row whose counter is 0 (or empty)
// never qualifies.
bool reachedLimit(const ListView& list, int row, const EditBox& limit) {
    const int64_t minutes = textToInteger(list.cellText(row, kMinutesColumn));
    return minutes != 0 && textToInteger(limit.text()) <= minutes;
}

// Tickets the cars that have stood long enough in the player's own lot,
// quietly, and reloads the lot after each. The love place, empty places and
// the cars of the no-ticket list are passed over.
void ticketPass(MainWindow& main) {
    ListView& lot = main.超级列表框_我的车场;
    const std::string& me = programState().loginAccount;
    const int rows = lot.rowCount();
    for (int row = 1; row < rows; ++row) {
        if (me.empty() || main.透明标签_Voxa号码.text() != me || sessionExpired())
            return;
        if (!main.选择框1.checked() || row >= lot.rowCount() ||
            !reachedLimit(lot, row, main.编辑框1))
            continue;
        const std::string owner = lot.cellText(row, kLotCarOwner);
        if (owner == "0" || inNoTicketList(main, owner))
            continue;
        ProgramState& state = programState();
        state.batchQuiet = true;
        lot.selectRow(row);
        ticketCar(main);
        showLot(main, me);
        state.batchQuiet = false;
    }
}

// Marks the cars that have stood long enough idle and parks every idle car
// anew.
void reparkPass(MainWindow& main) {
    ListView& cars = main.超级列表框_我的汽车;
    const int rows = cars.rowCount();
    for (int row = 0; row < rows && !sessionExpired(); ++row) {
        if (!main.选择框2.checked() || row >= cars.rowCount() ||
            !reachedLimit(cars, row, main.编辑框2))
            continue;
        cars.setCellText(row, kMyCarLot, kCarAtHome);
        runAutoPark(main);
    }
}

void ageCounters(ListView& list, int64_t by) {
    for (int row = 0, rows = list.rowCount(); row < rows; ++row) {
        const std::string minutes = list.cellText(row, kMinutesColumn);
        if (minutes.empty())
            continue;
        const int64_t aged = saturatingAdd(textToInteger(minutes), by);
        list.setCellText(row, kMinutesColumn, std::to_string(aged));
        list.setCellText(row, kDurationColumn, formatHoursMinutes(aged));
    }
}

} // namespace

void tickMinute(MainWindow& main) {
    const int64_t minute = minuteNumber(runtime().now());
    ProgramState& state = programState();
    const int64_t passed = minute - state.lastRefreshMinute;
    if (passed == 0)
        return;
    state.lastRefreshMinute = minute;
    // A clock set back counts from its new time on. Minutes that passed
    // without a tick (the machine asleep, a long wait for the game) age the
    // counters all at once: the cars stood that long.
    if (passed < 0)
        return;
    ageCounters(main.超级列表框_我的车场, passed);
    ageCounters(main.超级列表框_我的汽车, passed);
    minutesAged += static_cast<uint64_t>(passed);
}

uint64_t automationMinutes() {
    return minutesAged;
}

void runAutomation(MainWindow& main) {
    // An ended sign-in sends nothing until the player is back, and outside
    // the working hours the automation rests.
    if (passRunning || sessionExpired() || restingNow(main))
        return;
    passRunning = true;
    ticketPass(main);
    reparkPass(main);
    passRunning = false;
}
