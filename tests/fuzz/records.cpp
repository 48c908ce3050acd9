// The readers that cut the game's replies into records and values. The first
// byte picks the reader (its value modulo 8, so "0" to "7" in a seed), the
// rest is the reply as it arrives: UTF-8 for the game server's pages, which
// are converted on arrival, GBK bytes as they stand for the login page and
// the catalogue script.
//
// 0  record patterns and cuts of text/: the first line is an opening marker,
//    the second a closing one, the rest the text they are used on
// 1  a command's or a lot page's reply: result, figures, places
// 2  a car page: the player's own and a friend's
// 3  the friend list
// 4  a news feed
// 5  the report history
// 6  the login page
// 7  the catalogue script
#include "game/records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue.h"
#include "game/commands_protocol.h"
#include "game/friends_protocol.h"
#include "game/login_protocol.h"
#include "game/lot_protocol.h"
#include "game/market_protocol.h"
#include "game/news_protocol.h"
#include "game/reply.h"
#include "image/state.h"
#include "tests/fuzz/check.h"
#include "text/entities.h"
#include "text/fields.h"
#include "text/records.h"

namespace {

std::string_view cutLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

bool isWithin(std::string_view part, std::string_view text) {
    return part.empty() ||
           (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

// The same records at the same places, not just equal texts.
bool sameViews(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].data() != b[k].data() || a[k].size() != b[k].size())
            return false;
    }
    return true;
}

bool isPlainLiteral(std::string_view text) {
    return !text.empty() && text.find_first_of("\\^$.|?*+()[]{}") == std::string_view::npos;
}

// A record pattern of an opening and a closing literal is matched by
// searching the literals; the same pattern with the opening in a group goes
// to PCRE2 and must find the very same records. Records lie in the text, in
// order, without overlapping.
void readRecordsAndCuts(std::string_view input) {
    const std::string opening(cutLine(input));
    const std::string closing(cutLine(input));
    const std::string_view text = input;

    const RecordPattern pattern(opening + ".*?" + closing);
    const std::vector<std::string_view> records = pattern.records(text);
    const char* after = text.data();
    for (std::string_view record : records) {
        FUZZ_CHECK(isWithin(record, text));
        FUZZ_CHECK(record.empty() || record.data() >= after);
        if (!record.empty())
            after = record.data() + record.size();
    }
    FUZZ_CHECK(pattern.recordCopies(text).size() == records.size());
    if (isPlainLiteral(opening) && isPlainLiteral(closing)) {
        const RecordPattern grouped("(?:" + opening + ").*?" + closing);
        FUZZ_CHECK(grouped.valid());
        FUZZ_CHECK(sameViews(grouped.records(text), records));
        for (std::string_view record : records) {
            FUZZ_CHECK(record.substr(0, opening.size()) == opening);
            FUZZ_CHECK(record.size() >= opening.size() + closing.size());
            FUZZ_CHECK(record.substr(record.size() - closing.size()) == closing);
        }
    }

    FUZZ_CHECK(findMarker(text, opening) == text.find(opening));
    FUZZ_CHECK(findMarker(text, closing) == text.find(closing));
    const std::string_view between = textBetweenView(text, opening, closing);
    FUZZ_CHECK(isWithin(between, text));
    FUZZ_CHECK(textBetween(text, opening, closing) == between);
    if (!between.empty()) {
        const size_t at = static_cast<size_t>(between.data() - text.data());
        FUZZ_CHECK(at >= opening.size() &&
                   text.substr(at - opening.size(), opening.size()) == opening);
        FUZZ_CHECK(text.substr(at + between.size(), closing.size()) == closing);
        FUZZ_CHECK(between.find(closing) == std::string_view::npos);
    }

    // The parts put back together with their separators give the text.
    const char separator = closing.empty() ? '|' : closing.front();
    const std::vector<std::string_view> parts = splitText(text, separator);
    std::string joined;
    for (size_t k = 0; k < parts.size(); ++k) {
        FUZZ_CHECK(isWithin(parts[k], text));
        joined += k == 0 ? "" : std::string(1, separator);
        joined += parts[k];
    }
    FUZZ_CHECK(joined == text);
}

// A small catalogue and friend table, as a signed-in player's state holds them.
const ProgramState& loadedState() {
    static const ProgramState* state = [] {
        auto* s = new ProgramState;
        s->loginAccount = "100001";
        storeCarCatalogue(*s,
                          catalogueEntriesOf("var cars_list={\n"
                                             "\"1\":[1,'A',6000,1,17,[1,2,4,5,7],300,5,1,'a'],\n"
                                             "\"42\":[42,'B',90000,2,120,[1,3],360,5,9,'b']};\n"));
        storeFriendTable(*s, {{"675171528", "1", "2", "x", "3", "0", "1"},
                              {"100001", "4", "5", "y", "6", "1", "0"}});
        return s;
    }();
    return *state;
}

void readCommandOrLotReply(std::string_view body) {
    const GameReply reply{std::string(body)};
    reply.code();
    reply.succeeded();
    reply.homeCode();
    reply.money();
    reply.expadd();
    reply.message();
    orderOutcomeText(reply, true, "B");
    registrationOutcomeText(reply);
    lotFiguresOf(reply);

    const ProgramState& state = loadedState();
    const std::vector<LotPlace> places = lotPlacesOf(reply.text());
    for (const LotPlace& place : places)
        FUZZ_CHECK(lotRowOf(place, state).size() == 9);
    freePlacesOf(places);
    lotSummaryOf(reply.text());
}

void readCarPage(std::string_view body) {
    const GameReply page{std::string(body)};
    const ProgramState& state = loadedState();
    const std::vector<ParkedCar> own = ownCarsOf(page.text());
    for (const ParkedCar& car : own)
        FUZZ_CHECK(myCarRowOf(car, "x", state).size() == 9);
    FUZZ_CHECK(lotOwnerNicksOf(own, state, 2).size() == own.size());

    for (const ParkedCar& car : carsOf(page.text())) {
        car.reporters();
        isReportable(car);
        isReportedBy(car, state.loginAccount);
    }
    reportableCarLines(page.text(), "675171528", "x", state);
    friendCarLines(page.text(), "675171528", state);
}

// Each friend read, stored in the table and read back is the same friend.
void readFriendList(std::string_view body) {
    const GameReply page{std::string(body)};
    const std::vector<FriendRecord> friends = friendRecordsOf(page.text());
    FUZZ_CHECK(friendRecordTextsOf(page.text()).size() == friends.size());
    ProgramState state;
    storeFriendTable(state, friends);
    for (size_t k = 0; k < friends.size(); ++k) {
        const FriendRecord& f = friends[k];
        FUZZ_CHECK(friendListCells(f).size() == 9);
        settingsFriendCells(f);
        const FriendRecord stored = friendAt(state, static_cast<int64_t>(k + 1));
        FUZZ_CHECK(stored.uin == f.uin && stored.nick == f.nick && stored.cash == f.cash &&
                   stored.carprice == f.carprice && stored.score == f.score &&
                   stored.full == f.full && stored.isDirty == f.isDirty);
        friendNickOf(state, f.uin);
    }
}

void readNewsFeed(std::string_view body) {
    const GameReply reply{std::string(body)};
    newsEntriesOf(decodeHexEntities(reply.text()));
    cleanNewsText(reply.text());
}

void readCatalogue(std::string_view script) {
    const std::vector<CatalogueEntry> entries = catalogueEntriesOf(script);
    carCategoriesOf(script);
    ProgramState state;
    storeCarCatalogue(state, entries);
    for (const CatalogueEntry& entry : entries) {
        FUZZ_CHECK(entry.number >= 1 &&
                   entry.number <= static_cast<int64_t>(ProgramState::kCatalogueCapacity));
        const CarModel model = carModelAt(state, std::to_string(entry.number));
        marketRowOf(entry.number, model);
        colourSignsOf(model.colours);
        cappedIncome(720, model.incomePerMinute);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 8) {
    case 0:
        readRecordsAndCuts(input);
        break;
    case 1:
        readCommandOrLotReply(input);
        break;
    case 2:
        readCarPage(input);
        break;
    case 3:
        readFriendList(input);
        break;
    case 4:
        readNewsFeed(input);
        break;
    case 5:
        reportHistoryOf(GameReply(std::string(input)).text());
        break;
    case 6:
        isLoginSuccess(input);
        break;
    case 7:
        readCatalogue(input);
        break;
    }
    return 0;
}
