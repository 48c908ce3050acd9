#include "ui/automation.h"

#include <string>

#include "image/runtime_services.h"
#include "image/state.h"
#include "text/fields.h"
#include "text/numbers.h"

namespace {

// The list columns that hold a car's minutes: as a number, and formatted.
constexpr int kMinutesColumn = 8;
constexpr int kDurationColumn = 6;

void ageCounters(ListView& list) {
    for (int row = 0, rows = list.rowCount(); row < rows; ++row) {
        const std::string minutes = list.cellText(row, kMinutesColumn);
        if (minutes.empty())
            continue;
        const int64_t aged = textToInteger(minutes) + 1;
        list.setCellText(row, kMinutesColumn, std::to_string(aged));
        list.setCellText(row, kDurationColumn, formatHoursMinutes(aged));
    }
}

} // namespace

void tickMinute(MainWindow& main) {
    const int minute = runtime().now().minute;
    ProgramState& state = programState();
    if (minute == state.lastRefreshMinute)
        return;
    state.lastRefreshMinute = minute;
    ageCounters(main.超级列表框_我的车场);
    ageCounters(main.超级列表框_我的汽车);
}
