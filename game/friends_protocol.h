#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue.h"
#include "game/lot_protocol.h"
#include "game/records.h"
#include "image/state.h"
#include "text/packed_texts.h"

// What the friend views show, cut from the game's pages: the rows of the two
// friend lists, the summary of a friend's lot, and the rows of a friend's cars
// for the scan and for the friend-details window. Texts are GBK.

// The game pages read here: the friend list, and a player's figures and cars
// (a lot's page is lot_protocol.h's lotPagePath).
inline constexpr const char* kFriendListPath = "/cgi-bin/parker_user_friendpark";
std::string carPagePath(std::string_view account);

// Columns of the main window's friend list.
enum FriendColumn : int {
    kFriendUin = 0,
    kFriendNick = 1,
    kFriendCash = 2,
    kFriendCarprice = 3,
    kFriendScore = 4,
    kFriendClean = 5,
    kFriendFreePlaces = 6,
    kFriendTotalMoney = 7, // cash + carprice, the ranking's figure
    kFriendLovePlace = 8,
};

// A row of a list: its icon (-1 for none) and its cells from column 0.
struct ListLine {
    int icon = -1;
    std::vector<std::string> cells;
};

// The friend list's row: uin, nick, cash, carprice, score, "干净" or
// "有垃圾", "-", cash + carprice (texts that are no number count as 0), "-".
PackedTexts friendListCells(const FriendView& f);
// A cell of that row that is one of the friend's values as it stands (uin,
// nick, cash, carprice, score), read without making the row; nothing for the
// others.
std::optional<std::string_view> friendListValueCell(const FriendView& f, size_t column);
// The ranking's figure of that row, from the friend's cash and car value, as
// the list's number sort reads the cell.
double friendTotalMoney(std::string_view cash, std::string_view carprice);

// What the friend list's cells say of a lot: "干净" in the hygiene column,
// "满" in the free-places column; and the text for no free place left.
bool isCleanLotCell(std::string_view cell);
bool isFullLotCell(std::string_view cell);
const std::string& fullLotText();
// Columns of the settings page's friend lists: its list of friends, the
// no-park list and the no-ticket list (which has no place column).
enum SettingsFriendColumn : int {
    kSettingsFriendUin = 0,
    kSettingsFriendNick = 1,
    kSettingsFriendPlace = 2, // "-"
};

// The settings page's friend list row: uin, nick, "-".
PackedTexts settingsFriendCells(const FriendView& f);

// A friend's lot as the friend list shows it.
struct LotSummary {
    // The free ordinary places: 3 less the occupied places after the love
    // place, whatever number the page holds; "满" at 0.
    std::string freePlaces;
    // "占用" when a car stands on the love place, else its colour's name and
    // "(空)" ("(空)" alone for a colour without a name); empty for a page
    // without places.
    std::string lovePlace;
};
LotSummary lotSummaryOf(std::string_view lotPage);

// The name of a love-place colour, 1 黑色 to 7 绿色; empty for any other.
std::string colourName(int64_t colour);

// A car may be reported once it has stood 480 minutes in a lot.
bool isReportable(const ParkedCar& car);
// The account is one of those that reported the car.
bool isReportedBy(const ParkedCar& car, std::string_view account);

// Row icons of the car lists.
enum CarIcon : int { kIconCanReport = 0, kIconReportedByPlayer = 1, kIconCannotReport = 2 };

// Columns of the scan results (超级列表框_搜索车辆).
enum ScanColumn : int {
    kScanOwnerNick = 0, // the car's owner, a friend
    kScanOwner = 1,
    kScanModel = 2,
    kScanPrice = 3,
    kScanIncomeRate = 4, // "income/分钟"
    kScanStood = 5,
    kScanMostIncome = 6, // what the car earns in 720 minutes
    kScanReports = 7,    // "N次"
    kScanPlace = 8,
    kScanLot = 9, // the owner of the lot the car stands in
    kScanCarId = 10,
};

// Columns of the friend-details window's car list (超级列表框1).
enum FriendCarColumn : int {
    kFriendCarLot = 0, // the owner of the lot it stands in; the friend for a car at home
    kFriendCarModel = 1,
    kFriendCarPrice = 2,
    kFriendCarIncomeRate = 3,
    kFriendCarStood = 4,
    kFriendCarMostIncome = 5,
    kFriendCarReports = 6,
    kFriendCarPlace = 7,
    kFriendCarId = 8,
};

// The scan's rows for the reportable cars of a friend's car page, in page
// order: nickname, account, the model's name, price and "income/分钟", the
// time stood, the most the car can earn (720 minutes), "N次" reports, place,
// lot, car id. Icon 1 when the player reported the car, else 0.
std::vector<ListLine> reportableCarLines(std::string_view carPage, const std::string& account,
                                         const std::string& nickname, const ProgramState& state);

// The friend-details window's rows for every car of a friend's car page, in
// page order. A parked car: its lot, the model's name, price and
// "income/分钟", the time stood, the most it can earn, "N次" reports, place,
// car id; icon 1 when the player reported it, else 0 when it may be reported,
// else 2. A car at home: the friend's account, the model's figures, "-", "0",
// "-", place, car id; icon 2.
std::vector<ListLine> friendCarLines(std::string_view carPage, const std::string& account,
                                     const ProgramState& state);
