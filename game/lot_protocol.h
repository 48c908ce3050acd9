#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records.h"
#include "game/reply.h"
#include "image/state.h"

// The player's lot, a friend's lot, the player's cars and the ranking among
// the friends: the requests and the texts the lot page shows. Texts are GBK.

// The lot page of an account: kLotPagePath with the account in its query.
inline constexpr const char* kLotPagePath = "/cgi-bin/parker_user_front";
std::string lotPagePath(std::string_view account);
// A player's figures and cars: the signed-in player's own cars, or with an
// account in the query a friend's (friends_protocol.h's carPagePath).
inline constexpr const char* kPlayerInfoPath = "/cgi-bin/parker_user_info";
inline constexpr const char* kMyCarsPath = "/cgi-bin/parker_user_info?field=3";
inline constexpr const char* kRegisterPath = "/cgi-bin/parker_user_register";
// The registration names no account: the game opens the signed-in player's lot.
inline constexpr const char* kRegisterBody = "uin=NaN";

// The game's answer to a lot page of an account that has no lot yet.
inline constexpr const char* kNoLotCode = "-3990";

// The figures at the head of a lot page, as the owner strip shows them. Each
// is the first value of its attribute anywhere in the page.
struct LotFigures {
    std::string cash; // with the ten-thousand sign
    std::string score;
    std::string level;
    std::string state; // "干净" or "有垃圾"
    std::string since; // "开通时间：" and the registration date
};
LotFigures lotFiguresOf(const GameReply& page);

// "我的停车场：" for the player's own lot, else the nickname and "的停车场：".
std::string lotTitle(std::string_view account, std::string_view nickname,
                     std::string_view loginAccount);

// Columns of the lot list (超级列表框_我的车场), one row a place from place 1.
// An empty place reads "0" as its car's owner.
enum LotColumn : int {
    kLotCarOwner = 0,
    kLotCarOwnerNick = 1,
    kLotCarId = 2,
    kLotModel = 3,
    kLotPrice = 4,
    kLotIncomeRate = 5, // "n金/分钟"
    kLotStood = 6,      // the time stood, "hh小时mm分钟"
    kLotIncome = 7,
    kLotMinutes = 8, // the minutes stood as a number; the clock ages it
};

// Columns of the player's cars, in the lot page's list (超级列表框_我的汽车) and
// the market's (超级列表框_车市我的车辆, which leaves the minutes out).
enum MyCarColumn : int {
    kMyCarLot = 0,     // the owner of the lot it stands in; "0" for a car at home
    kMyCarLotNick = 1, // that lot owner's nickname
    kMyCarId = 2,
    kMyCarModel = 3,
    kMyCarPrice = 4,
    kMyCarIncomeRate = 5,
    kMyCarStood = 6,
    kMyCarIncome = 7,
    kMyCarMinutes = 8,
};

// What kMyCarLot holds for a car at home, which may be parked.
inline constexpr const char* kCarAtHome = "0";
// What kMyCarLot holds for a car parked by this round of parking until the
// list is reloaded from the game: no account, and not kCarAtHome, so that the
// round's next lot does not take the car for an idle one.
inline constexpr const char* kCarJustParked = "O";

// An empty place's cells of the lot list up to kLotIncome (the minutes are
// the caller's).
const std::vector<std::string>& emptyPlaceCells();

// The cells of the lot list for one place, every LotColumn; an empty place
// has placeholders throughout.
std::vector<std::string> lotRowOf(const LotPlace& place, const ProgramState& state);

// The number of every empty place but the love place (place 1), in place
// order: where the player can park.
std::vector<std::string> freePlacesOf(const std::vector<LotPlace>& places);

// The cells of the cars list for one of the player's cars, every MyCarColumn.
std::vector<std::string> myCarRowOf(const ParkedCar& car, std::string_view nickname,
                                    const ProgramState& state);

// For each car, the nickname of the friend whose lot it stands in: the first
// of friends 1..friendRows of the friend table with that account; empty for a
// car at home or in a lot of no listed friend.
std::vector<std::string> lotOwnerNicksOf(const std::vector<ParkedCar>& cars,
                                         const ProgramState& state, int64_t friendRows);

// The ranking labels from the friend list as it is ordered: the player's row
// (from 0) with its car total and total money, and the total money of the
// friend ranked just above (none for the first).
struct RankingTexts {
    std::string carTotal; // with the ten-thousand sign
    std::string place;    // "第N名"
    std::string gap;      // how much money the player lacks; "-" in first place
};
RankingTexts rankingTextsOf(int row, std::string_view carTotal, std::string_view money,
                            const std::optional<std::string>& moneyAbove);

// The message after a registration request.
std::string registrationOutcomeText(const GameReply& reply);
