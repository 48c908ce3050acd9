#include "game/records.h"

#include <algorithm>
#include <utility>

#include "game/reply.h"
#include "text/entities.h"
#include "text/fields.h"
#include "text/records.h"

namespace {

// Fields of a friend record in the program-wide table, from 0.
enum FriendField { kUin, kCash, kCarprice, kNick, kScore, kFull, kIsDirty };

FriendRecord copyOf(const FriendView& f) {
    return FriendRecord{std::string(f.uin),    std::string(f.cash),  std::string(f.carprice),
                        std::string(f.nick),   std::string(f.score), std::string(f.full),
                        std::string(f.isDirty)};
}

ParkedCar parkedCarOf(std::string_view record) {
    ParkedCar car;
    car.carno = attributeOf(record, "carno");
    car.carid = attributeOf(record, "carid");
    car.parkuin = attributeOf(record, "parkuin");
    car.parklotno = attributeOf(record, "parklotno");
    car.lastpark = attributeOf(record, "lastpark");
    car.moneyget = attributeOf(record, "moneyget");
    car.reportUin = decodeHexEntities(attributeOf(record, "reportUin"));
    return car;
}

std::vector<ParkedCar> parkedCarsOf(const RecordPattern& pattern, std::string_view page) {
    std::vector<ParkedCar> cars;
    for (std::string_view record : pattern.records(page))
        cars.push_back(parkedCarOf(record));
    return cars;
}

} // namespace

std::vector<std::string> ParkedCar::reporters() const {
    std::vector<std::string> parts;
    for (std::string_view part : splitText(reportUin, '|'))
        parts.emplace_back(part);
    return parts;
}

std::vector<LotPlace> lotPlacesOf(std::string_view page) {
    static const RecordPattern pattern("<p type.*?</p>");
    std::vector<LotPlace> places;
    for (std::string_view record : pattern.records(page)) {
        LotPlace place;
        place.occupied = findMarker(record, "carno=\"") != std::string_view::npos;
        place.carno = attributeOf(record, "carno");
        place.uin = attributeOf(record, "uin");
        place.nick = decodeHexEntities(attributeOf(record, "nick"));
        place.carid = attributeOf(record, "carid");
        place.getmoney = attributeOf(record, "getmoney");
        place.color = attributeOf(record, "color");
        places.push_back(std::move(place));
    }
    return places;
}

std::vector<ParkedCar> carsOf(std::string_view page) {
    static const RecordPattern pattern("<car carno.*?</car>");
    return parkedCarsOf(pattern, page);
}

std::vector<ParkedCar> ownCarsOf(std::string_view page) {
    static const RecordPattern pattern("<car carno.*?reportUin=");
    return parkedCarsOf(pattern, page);
}

namespace {

// A friend's record: its opening, anything, then the nearest closing.
constexpr std::string_view kFriendOpening = "<user";
constexpr std::string_view kFriendClosing = "</user>";

} // namespace

std::vector<std::string_view> friendRecordTextsOf(std::string_view page) {
    static const RecordPattern pattern(std::string(kFriendOpening) + ".*?" +
                                       std::string(kFriendClosing));
    return pattern.records(page);
}

std::vector<std::string_view> friendPageParts(std::string_view page, size_t partBytes) {
    // Right after any closing the records are looked for afresh: a record
    // open there ended at it, being the nearest, and no opening overlaps a
    // closing. So each part ends right after the first closing past its size.
    partBytes = std::max<size_t>(partBytes, 1);
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (page.size() - begin > partBytes) {
        const size_t from = begin + partBytes;
        const size_t closing = findMarker(page.substr(from), kFriendClosing);
        if (closing == std::string_view::npos)
            break;
        const size_t end = from + closing + kFriendClosing.size();
        parts.push_back(page.substr(begin, end - begin));
        begin = end;
    }
    if (begin < page.size())
        parts.push_back(page.substr(begin));
    return parts;
}

FriendView friendViewOf(std::string_view record, std::string& nickname) {
    // A friend list may hold 100,000 records: each is read once for all its
    // values.
    static constexpr std::string_view kNames[] = {"uin",   "cash", "carprice", "nick",
                                                  "score", "full", "isDirty"};
    static const AttributeNames names(kNames);
    std::string_view values[std::size(kNames)];
    names.read(record, values);
    nickname = decodeHexEntities(values[3]);
    FriendView f;
    f.uin = values[0];
    f.cash = values[1];
    f.carprice = values[2];
    f.nick = nickname;
    f.score = values[4];
    f.full = values[5];
    f.isDirty = values[6];
    return f;
}

FriendRecord friendRecordOf(std::string_view record) {
    std::string nickname;
    return copyOf(friendViewOf(record, nickname));
}

std::vector<FriendRecord> friendRecordsOf(std::string_view page) {
    std::vector<FriendRecord> friends;
    for (std::string_view record : friendRecordTextsOf(page))
        friends.push_back(friendRecordOf(record));
    return friends;
}

bool storeFriend(RecordTable<16>& table, int64_t k, const FriendView& f) {
    if (k < 1 || static_cast<uint64_t>(k) > table.capacity())
        return false;
    RecordTable<16>::Record* record = table.record(k);
    if (!record)
        return false;
    // In field order: kUin, kCash, kCarprice, kNick, kScore, kFull, kIsDirty.
    record->assign({f.uin, f.cash, f.carprice, f.nick, f.score, f.full, f.isDirty});
    return true;
}

void storeFriendTable(ProgramState& state, const std::vector<FriendRecord>& friends) {
    const size_t count = std::min(friends.size(), state.friendTable.capacity());
    for (size_t k = 0; k < count; ++k)
        storeFriend(state.friendTable, static_cast<int64_t>(k + 1), friends[k]);
    state.friendCount = static_cast<int64_t>(count);
}

std::string friendNickOf(const ProgramState& state, std::string_view uin) {
    for (int64_t k = 1; k <= state.friendCount; ++k) {
        if (state.friendTable.field(k, kUin) == uin)
            return std::string(state.friendTable.field(k, kNick));
    }
    return {};
}

FriendView friendViewAt(const RecordTable<16>& table, int64_t k) {
    FriendView f;
    const RecordTable<16>::Record* record = table.find(k);
    if (!record)
        return f;
    // In field order: kUin, kCash, kCarprice, kNick, kScore, kFull, kIsDirty.
    std::string_view fields[7];
    record->viewsInto(fields);
    f.uin = fields[kUin];
    f.cash = fields[kCash];
    f.carprice = fields[kCarprice];
    f.nick = fields[kNick];
    f.score = fields[kScore];
    f.full = fields[kFull];
    f.isDirty = fields[kIsDirty];
    return f;
}

FriendRecord friendAt(const ProgramState& state, int64_t k) {
    if (k < 1 || k > state.friendCount)
        return {};
    return copyOf(friendViewAt(state.friendTable, k));
}
