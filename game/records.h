#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "image/state.h"

// The records of the game's pages, cut in one place so that no operation
// reads an attribute by position. Texts are GBK, nicknames and reporter lists
// already decoded from their character references. A malformed or empty page
// gives no records.

// One place of a lot page ("<p type" … "</p>"), places numbered from 1 in page
// order; place 1 is the lot's love place.
struct LotPlace {
    bool occupied = false; // the record names a car ("carno" with a value)
    std::string carno;     // catalogue number of the car standing there
    std::string uin;       // the car's owner
    std::string nick;      // the owner's nickname
    std::string carid;
    std::string getmoney; // minutes the car has stood there
    std::string color;    // the love place's colour, 1 to 7
};

// One car of a car page ("<car carno" …).
struct ParkedCar {
    std::string carno;
    std::string carid;
    std::string parkuin;   // "0" while the car stands nowhere
    std::string parklotno; // place number in that lot
    std::string lastpark;  // the lot where it stands (or stood last)
    std::string moneyget;  // minutes it has stood
    std::string reportUin; // reporters separated by "|"; empty on the player's own car page

    bool parked() const { return parkuin != "0"; }
    // The accounts that reported the car; none for an empty list.
    std::vector<std::string> reporters() const;
};

// One friend of the friend-park list ("<user" … "</user>").
struct FriendRecord {
    std::string uin;
    std::string cash;
    std::string carprice;
    std::string nick;
    std::string score;
    std::string full;
    std::string isDirty; // "0" when the lot is clean
};

// The same values as views, for reading a long list without a copy of each:
// into the reply, the nickname into a text of the reader's. A record converts
// to its view.
struct FriendView {
    FriendView() = default;
    FriendView(const FriendRecord& f)
        : uin(f.uin), cash(f.cash), carprice(f.carprice), nick(f.nick), score(f.score),
          full(f.full), isDirty(f.isDirty) {}
    // A view of a record about to go would outlive it.
    FriendView(FriendRecord&&) = delete;

    std::string_view uin;
    std::string_view cash;
    std::string_view carprice;
    std::string_view nick;
    std::string_view score;
    std::string_view full;
    std::string_view isDirty;
};

std::vector<LotPlace> lotPlacesOf(std::string_view page);

// The cars of a player's information page, each record up to its "</car>".
std::vector<ParkedCar> carsOf(std::string_view page);
// The cars of the signed-in player's own car page: each record ends right
// after "reportUin=", so the reporters are not read there.
std::vector<ParkedCar> ownCarsOf(std::string_view page);

std::vector<FriendRecord> friendRecordsOf(std::string_view page);
// The same in two steps, for a list too long to hold twice: the records'
// texts (views into the page), then one friend from its text.
std::vector<std::string_view> friendRecordTextsOf(std::string_view page);
// The page in consecutive parts of about partBytes each (views into it), cut
// where no record can span the cut: the records of the parts, in turn, are
// the records of the page. For reading a long list on several threads.
std::vector<std::string_view> friendPageParts(std::string_view page, size_t partBytes);
FriendRecord friendRecordOf(std::string_view record);
// The same as views into the record, the decoded nickname kept in nickname.
FriendView friendViewOf(std::string_view record, std::string& nickname);

// The friend table of the program-wide state: records 1 to friends.size()
// are written and friendCount set; friends beyond the table's capacity are
// left out.
void storeFriendTable(ProgramState& state, const std::vector<FriendRecord>& friends);
// Writes friend k (from 1) into a friend table (the program-wide one, or one
// being filled for it), leaving friendCount alone; false beyond the table's
// capacity.
bool storeFriend(RecordTable<16>& table, int64_t k, const FriendView& f);
// Friend k (from 1) of a friend table as views into its record, valid while
// the record is unchanged; empty fields for a record never written.
FriendView friendViewAt(const RecordTable<16>& table, int64_t k);
// The nickname of the first friend of the last load with this account;
// empty when none has it.
std::string friendNickOf(const ProgramState& state, std::string_view uin);
// Friend k (from 1) of the table; empty fields for an index outside
// 1..friendCount.
FriendRecord friendAt(const ProgramState& state, int64_t k);
