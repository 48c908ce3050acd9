/*
 * Builds the lot page's texts from game replies. These cover the lot query path, the owner
 * figures, one list row per place, the free places, the player's car rows with the nick of each
 * car's lot owner, the ranking labels and the registration message. Each function only turns
 * records and state into GBK strings. Car rows name their model through carModelAt, so they depend
 * on the catalogue already held in the program state.
 */
#include "game/lot_protocol.h"

#include <cstdint>
#include <unordered_map>

#include "game/catalogue.h"
#include "game/form_body.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/numbers.h"
#include "text/support.h"

namespace {

// The columns both car lists share from the model on: model, price, income
// per minute (with its unit), time stood, income.
void appendCarCells(std::vector<std::string>& cells, const CarModel& model,
                    std::string_view perMinute, int64_t minutes, int64_t income) {
    cells.push_back(model.name);
    cells.push_back(model.price);
    cells.push_back(model.incomePerMinute + std::string(perMinute));
    cells.push_back(formatHoursMinutes(minutes));
    cells.push_back(std::to_string(income));
}

} // namespace

std::string lotPagePath(std::string_view account) {
    // An account is digits; anything else the player typed must not add to
    // the query.
    return std::string(kLotPagePath) + "?uin=" + percentEncode(account, "%&+=# ");
}

LotFigures lotFiguresOf(const GameReply& page) {
    LotFigures figures;
    figures.cash = page.money();
    markTenThousands(figures.cash);
    figures.score = page.attribute("score");
    figures.level = page.attribute("lv");
    // Any isDirty value other than "0" reads as 有垃圾.
    figures.state = utf8ToLocal(page.attribute("isDirty") == "0" ? "干净" : "有垃圾");
    figures.since = utf8ToLocal("开通时间：") + page.attribute("regtime");
    return figures;
}

std::string lotTitle(std::string_view account, std::string_view nickname,
                     std::string_view loginAccount) {
    if (account == loginAccount)
        return utf8ToLocal("我的停车场：");
    return std::string(nickname) + utf8ToLocal("的停车场：");
}

const std::vector<std::string>& emptyPlaceCells() {
    static const std::vector<std::string> cells = {"0", "-", "0", "-", "0", utf8ToLocal("0/分钟"),
                                                   "-", "0"};
    return cells;
}

std::vector<std::string> lotRowOf(const LotPlace& place, const ProgramState& state) {
    // The eight placeholders plus "0" minutes give nine cells, the same count as an occupied
    // place.
    if (!place.occupied) {
        std::vector<std::string> cells = emptyPlaceCells();
        cells.push_back("0");
        return cells;
    }
    static const std::string perMinute = utf8ToLocal("金/分钟");
    // The place's getmoney text holds the minutes stood. It feeds the time column, the capped
    // income and, as it is, the minutes column.
    const CarModel model = carModelAt(state, place.carno);
    const int64_t minutes = textToInteger(place.getmoney);
    std::vector<std::string> cells{place.uin, place.nick, place.carid};
    appendCarCells(cells, model, perMinute, minutes, cappedIncome(minutes, model.incomePerMinute));
    cells.push_back(place.getmoney);
    return cells;
}

std::vector<std::string> freePlacesOf(const std::vector<LotPlace>& places) {
    std::vector<std::string> free;
    // Starts at place 2 to leave out the love place. For example, four places with places 1 and 3
    // empty give {"3"}.
    for (size_t n = 2; n <= places.size(); ++n) {
        if (!places[n - 1].occupied)
            free.push_back(std::to_string(n));
    }
    return free;
}

std::vector<std::string> lotOwnerNicksOf(const std::vector<ParkedCar>& cars,
                                         const ProgramState& state, int64_t friendRows) {
    // One pass over the friends finds every lot the cars stand in.
    std::unordered_map<std::string, std::optional<std::string>> nicks;
    for (const ParkedCar& car : cars) {
        if (car.parked())
            nicks.emplace(car.lastpark, std::nullopt);
    }
    // The scan of the friends stops once every lot has a nick.
    size_t unfound = nicks.size();
    // Friends are numbered from 1 and read up to the smaller of the list's row count and
    // friendCount.
    for (int64_t k = 1; k <= friendRows && k <= state.friendCount && unfound > 0; ++k) {
        FriendRecord f = friendAt(state, k);
        auto wanted = nicks.find(f.uin);
        // A later friend with the same account never replaces the nick already found.
        if (wanted == nicks.end() || wanted->second)
            continue;
        wanted->second = std::move(f.nick);
        --unfound;
    }
    std::vector<std::string> result;
    for (const ParkedCar& car : cars) {
        auto found = car.parked() ? nicks.find(car.lastpark) : nicks.end();
        result.push_back(found != nicks.end() && found->second ? *found->second : std::string());
    }
    return result;
}

std::vector<std::string> myCarRowOf(const ParkedCar& car, std::string_view nickname,
                                    const ProgramState& state) {
    static const std::string perMinute = utf8ToLocal("/分钟");
    const bool parked = car.parked();
    const CarModel model = carModelAt(state, car.carno);
    const int64_t minutes = textToInteger(car.moneyget);
    // A car at home shows "0" as its lot and 0 income. Its moneyget text still fills the time and
    // minutes columns.
    std::vector<std::string> cells{parked ? car.lastpark : "0", std::string(nickname), car.carid};
    appendCarCells(cells, model, perMinute, minutes,
                   parked ? cappedIncome(minutes, model.incomePerMinute) : 0);
    cells.push_back(car.moneyget);
    return cells;
}

RankingTexts rankingTextsOf(int row, std::string_view carTotal, std::string_view money,
                            const std::optional<std::string>& moneyAbove) {
    RankingTexts texts;
    texts.carTotal = std::string(carTotal);
    markTenThousands(texts.carTotal);
    // Rows count from 0, so row 0 reads 第1名.
    texts.place = utf8ToLocal("第") + std::to_string(row + 1) + utf8ToLocal("名");
    if (moneyAbove) {
        // For example, 1500 above and 1200 for the player give a gap of 300, before the
        // ten-thousand sign is added.
        texts.gap =
            std::to_string(saturatingSubtract(textToInteger(*moneyAbove), textToInteger(money)));
        markTenThousands(texts.gap);
    } else {
        texts.gap = "-";
    }
    return texts;
}

std::string registrationOutcomeText(const GameReply& reply) {
    // Only code -3020 gets its own message. Every other reply asks the player to sign in again and
    // check.
    if (reply.code() == "-3020")
        return utf8ToLocal("今天太火爆了2C;注册名额已经被抢光啦2C;请您明天再来吧！");
    return utf8ToLocal("请重新登录，查看是否开通成功。");
}
