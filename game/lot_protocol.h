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

// The lot page of an account.
std::string lotPagePath(std::string_view account);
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

// The nine cells of the lot list for one place: owner, nickname, car id,
// model, price, income per minute, time stood, income, minutes; an empty
// place has placeholders throughout.
// An empty place of the lot list, columns 0 to 7 (column 8, the minutes,
// is the caller's).
const std::vector<std::string>& emptyPlaceCells();

std::vector<std::string> lotRowOf(const LotPlace& place, const ProgramState& state);

// "n|" for every empty place but the love place (place 1), in place order:
// where the player can park.
std::string freePlacesOf(const std::vector<LotPlace>& places);

// The nine cells of the cars list for one of the player's cars: the lot it
// stands in ("0" at home) and that lot owner's nickname, car id, model,
// price, income per minute, time stood, income, minutes.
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
