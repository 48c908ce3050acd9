/*
 * Turns the game's friend, lot and car pages into the texts of the friend lists and car lists.
 * These are the friend list's cells with a total of cash and car value, a lot's free places and
 * love place, and the car lines of the report scan and the friend-details window with their icons.
 * GBK words are converted once, on first use, and then shared. A car counts as reportable once it
 * has stood 480 minutes, and its most income is capped at 720 minutes.
 */
#include "game/friends_protocol.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "game/catalogue.h"
#include "game/form_body.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/numbers.h"
#include "text/support.h"

namespace {

// A car earns for at most this many minutes, and may be reported after the
// second figure.
constexpr int64_t kEarningMinutes = 720;
constexpr int64_t kReportableMinutes = 480;

// Converted from UTF-8 to the local code page once, when words() first runs; the colours are
// listed by colour number, 1 to 7.
struct Words {
    std::string clean = utf8ToLocal("干净");
    std::string dirty = utf8ToLocal("有垃圾");
    std::string full = utf8ToLocal("满");
    std::string taken = utf8ToLocal("占用");
    std::string empty = utf8ToLocal("(空)");
    std::string perMinute = utf8ToLocal("/分钟");
    std::string times = utf8ToLocal("次");
    std::string colours[7] = {utf8ToLocal("黑色"), utf8ToLocal("白色"), utf8ToLocal("灰色"),
                              utf8ToLocal("蓝色"), utf8ToLocal("红色"), utf8ToLocal("黄色"),
                              utf8ToLocal("绿色")};
};

const Words& words() {
    static const Words converted;
    return converted;
}

// The most a model earns: its income for the 720 minutes a car earns.
std::string mostEarned(const CarModel& model) {
    return std::to_string(cappedIncome(kEarningMinutes, model.incomePerMinute));
}

// Three reporters give "3次".
std::string reportCount(const ParkedCar& car) {
    return std::to_string(car.reporters().size()) + words().times;
}

// The cells of a parked car that the scan and the friend-details window
// share: model, price, income per minute, time standing, the most it can
// earn and how often it was reported.
void appendStandingCells(std::vector<std::string>& cells, const CarModel& model,
                         const ParkedCar& car) {
    // moneyget is read as minutes standing and shown as hours and minutes. These six cells follow
    // whatever each caller put first.
    cells.insert(cells.end(), {model.name, model.price, model.incomePerMinute + words().perMinute,
                               formatHoursMinutes(textToInteger(car.moneyget)), mostEarned(model),
                               reportCount(car)});
}

} // namespace

std::string carPagePath(std::string_view account) {
    // An account is digits; anything else a reply carried must not add to the
    // query.
    return std::string(kPlayerInfoPath) + "?uin=" + percentEncode(account, "%&+=# ") + "&field=0|3";
}

bool isCleanLotCell(std::string_view cell) {
    return cell == words().clean;
}

bool isFullLotCell(std::string_view cell) {
    return cell == words().full;
}

const std::string& fullLotText() {
    return words().full;
}

namespace {

// Both figures are read as integers. friendListCells and friendTotalMoney both use this sum, so
// the shown total and the ranking agree.
int64_t totalMoney(std::string_view cash, std::string_view carprice) {
    return saturatingAdd(textToInteger(cash), textToInteger(carprice));
}

} // namespace

PackedTexts friendListCells(const FriendView& f) {
    // 24 characters hold any int64 in decimal: at most 19 digits and a sign. to_chars writes no
    // terminator, so the length comes from written.ptr.
    char digits[24];
    const auto written =
        std::to_chars(std::begin(digits), std::end(digits), totalMoney(f.cash, f.carprice));
    const std::string_view total(digits, static_cast<size_t>(written.ptr - digits));
    // Any isDirty other than "0" shows as dirty.
    const std::string_view hygiene = f.isDirty == "0" ? words().clean : words().dirty;
    // Nine cells in the list's column order, with the total between two "-" cells.
    return PackedTexts{f.uin, f.nick, f.cash, f.carprice, f.score, hygiene, "-", total, "-"};
}

std::optional<std::string_view> friendListValueCell(const FriendView& f, size_t column) {
    // Only the five columns that are fields of the record are given without building every cell.
    // Any other column gives nullopt, and RankedFriendRows::cell falls back to friendListCells.
    switch (column) {
    case kFriendUin:
        return f.uin;
    case kFriendNick:
        return f.nick;
    case kFriendCash:
        return f.cash;
    case kFriendCarprice:
        return f.carprice;
    case kFriendScore:
        return f.score;
    default:
        return std::nullopt;
    }
}

double friendTotalMoney(std::string_view cash, std::string_view carprice) {
    // The nearest double to the whole number, as reading its decimal text gives.
    return static_cast<double>(totalMoney(cash, carprice));
}

PackedTexts settingsFriendCells(const FriendView& f) {
    return PackedTexts{f.uin, f.nick, "-"};
}

// Colour numbers outside 1 to 7 give an empty name; 3 gives the third entry, "灰色".
std::string colourName(int64_t colour) {
    if (colour < 1 || colour > 7)
        return {};
    return words().colours[colour - 1];
}

LotSummary lotSummaryOf(std::string_view lotPage) {
    const std::vector<LotPlace> places = lotPlacesOf(lotPage);
    LotSummary summary;
    // The first place is the love place and is left out of the count; an empty list skips the
    // offset, since begin() + 1 would pass end(). Free places are 3 minus the others occupied: 2
    // occupied gives "1", and 3 gives "满".
    const auto occupied = std::count_if(places.begin() + (places.empty() ? 0 : 1), places.end(),
                                        [](const LotPlace& place) { return place.occupied; });
    const int64_t free = 3 - static_cast<int64_t>(occupied);
    summary.freePlaces = free == 0 ? words().full : std::to_string(free);
    if (!places.empty()) {
        const LotPlace& love = places.front();
        // A free love place shows its colour followed by "(空)"; colour 2 gives "白色(空)".
        summary.lovePlace =
            love.occupied ? words().taken : colourName(textToInteger(love.color)) + words().empty;
    }
    return summary;
}

bool isReportable(const ParkedCar& car) {
    // Only a parked car that has stood at least 480 minutes counts; one at 479 does not.
    return car.parked() && textToInteger(car.moneyget) >= kReportableMinutes;
}

bool isReportedBy(const ParkedCar& car, std::string_view account) {
    // The reporters are kept in a local vector and searched for the exact account text.
    const std::vector<std::string> reporters = car.reporters();
    return std::find(reporters.begin(), reporters.end(), account) != reporters.end();
}

std::vector<ListLine> reportableCarLines(std::string_view carPage, const std::string& account,
                                         const std::string& nickname, const ProgramState& state) {
    std::vector<ListLine> lines;
    // Cars that are not reportable are left out. The icon tells whether the logged-in player has
    // already reported the car.
    for (const ParkedCar& car : carsOf(carPage)) {
        if (!isReportable(car))
            continue;
        const CarModel model = carModelAt(state, car.carno);
        ListLine line;
        line.icon = isReportedBy(car, state.loginAccount) ? kIconReportedByPlayer : kIconCanReport;
        line.cells = {nickname, account};
        appendStandingCells(line.cells, model, car);
        // Cells: nickname, account, the six standing cells, then place, lot owner and car id.
        line.cells.insert(line.cells.end(), {car.parklotno, car.parkuin, car.carid});
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<ListLine> friendCarLines(std::string_view carPage, const std::string& account,
                                     const ProgramState& state) {
    std::vector<ListLine> lines;
    for (const ParkedCar& car : carsOf(carPage)) {
        const CarModel model = carModelAt(state, car.carno);
        ListLine line;
        if (car.parked()) {
            // A car the player reported shows that icon even before 480 minutes. Otherwise the
            // 480-minute mark chooses between can and cannot report.
            if (isReportedBy(car, state.loginAccount))
                line.icon = kIconReportedByPlayer;
            else if (textToInteger(car.moneyget) >= kReportableMinutes)
                line.icon = kIconCanReport;
            else
                line.icon = kIconCannotReport;
            line.cells = {car.lastpark};
            appendStandingCells(line.cells, model, car);
            line.cells.insert(line.cells.end(), {car.parklotno, car.carid});
        } else {
            line.icon = kIconCannotReport;
            // A car that is not parked still gets nine cells, with the account first and "-", "0"
            // and "-" for time standing, most earned and reports, so its columns match the parked
            // lines.
            line.cells = {
                account,  model.name, model.price, model.incomePerMinute + words().perMinute,
                "-",      "0",        "-",         car.parklotno,
                car.carid};
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
