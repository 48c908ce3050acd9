/*
 * Checks the record parsers that cut lot, car and friend pages into records, the friend table kept
 * in the program state, and how GameReply reads its values. Parsers take attribute values by name
 * and give an empty string for a missing one. Text without a complete record gives none. The
 * friend-part test checks that cutting a page into pieces and parsing each piece yields the whole
 * page's records, pointing into the same bytes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/records.h"
#include "game/reply.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

// A lot page as the game server writes it (already GBK): the love place empty
// in colour 5, places 2 and 4 taken, place 3 empty.
const std::string kTwoCarLotPage =
    "<parker code=\"0\" money=\"1234\"><lot color=\"5\">\n"
    "<p type=\"0\" place=\"1\" color=\"5\"></p>\n"
    "<p type=\"1\" place=\"2\" color=\"5\" uin=\"200\" nick=\"&#x5c0f;&#x660e;\" carno=\"3\" "
    "carid=\"77\" getmoney=\"800\"></p>\n"
    "<p type=\"0\" place=\"3\" color=\"5\"></p>\n"
    "<p type=\"1\" place=\"4\" color=\"5\" uin=\"300\" nick=\"b\" carno=\"9\" carid=\"78\" "
    "getmoney=\"0\"></p>\n"
    "</lot></parker>";

TEST(Records, LotPlacesInPageOrder) {
    // Places come back in page order; free places carry only their colour.
    std::vector<LotPlace> places = lotPlacesOf(kTwoCarLotPage);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_FALSE(places[0].occupied);
    EXPECT_EQ(places[0].color, "5");
    EXPECT_TRUE(places[1].occupied);
    EXPECT_EQ(places[1].uin, "200");
    // The nickname's hex entities are decoded into the local encoding.
    EXPECT_EQ(places[1].nick, utf8ToLocal("小明"));
    EXPECT_EQ(places[1].carno, "3");
    EXPECT_EQ(places[1].carid, "77");
    EXPECT_EQ(places[1].getmoney, "800");
    EXPECT_FALSE(places[2].occupied);
    EXPECT_TRUE(places[3].occupied);
}

TEST(Records, CarsAndTheirReporters) {
    const std::string page =
        "<parker code=\"0\" cash=\"5\">"
        "<car carno=\"4\" carid=\"11\" parkuin=\"200\" parklotno=\"3\" lastpark=\"200\" "
        "moneyget=\"480\" reportUin=\"100001&#x7c;300\"></car>"
        "<car carno=\"5\" carid=\"12\" parkuin=\"0\" parklotno=\"0\" lastpark=\"200\" "
        "moneyget=\"0\" reportUin=\"\"></car></parker>";
    std::vector<ParkedCar> cars = carsOf(page);
    ASSERT_EQ(cars.size(), 2u);
    // A nonzero parkuin means parked, and parkuin 0 means not parked.
    EXPECT_TRUE(cars[0].parked());
    EXPECT_EQ(cars[0].parklotno, "3");
    // The reportUin value splits at its entity-encoded separator into the two accounts.
    EXPECT_EQ(cars[0].reporters(), (std::vector<std::string>{"100001", "300"}));
    EXPECT_FALSE(cars[1].parked());
    EXPECT_TRUE(cars[1].reporters().empty());

    // The player's own page is cut up to "reportUin=": the reporters stay unread.
    std::vector<ParkedCar> own = ownCarsOf(page);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].carid, "11");
    EXPECT_EQ(own[0].moneyget, "480");
    // The attributes before the cut are read as usual; only reportUin, past the cut, stays empty.
    EXPECT_TRUE(own[0].reportUin.empty());
}

TEST(Records, MalformedPagesGiveNoRecords) {
    // An empty page, an unclosed tag, a tag of another kind and plain text each give no records of
    // any kind.
    for (const char* page : {"", "<p type=\"1\" carno=\"3\"", "<user uin=\"1\">", "garbage"}) {
        EXPECT_TRUE(lotPlacesOf(page).empty()) << page;
        EXPECT_TRUE(carsOf(page).empty()) << page;
        EXPECT_TRUE(friendRecordsOf(page).empty()) << page;
    }
    // A record without an attribute reads it as empty.
    std::vector<ParkedCar> cars = carsOf("<car carno=\"1\"></car>");
    ASSERT_EQ(cars.size(), 1u);
    // The missing carid reads as an empty string instead of dropping the record.
    EXPECT_EQ(cars[0].carid, "");
}

// However a page is cut into parts, the parts' records in turn are the
// page's: closings with no record, a record holding another opening, a cut
// landing inside a closing, an unterminated record at the end.
TEST(Records, FriendPagePartsHoldThePagesRecords) {
    const std::string pages[] = {
        "",
        "<user uin=\"1\"></user>",
        "</user><user a></user></user>x<user b <user c></user>\n<user d></user><user e>",
        "<x>" + std::string(40, ' ') + "<user f></user></user><user g></user>",
    };
    for (const std::string& page : pages) {
        // The reference records, cut from the page in one piece.
        const std::vector<std::string_view> whole = friendRecordTextsOf(page);
        for (size_t partBytes :
             {size_t{0}, size_t{1}, size_t{5}, size_t{9}, size_t{16}, page.size()}) {
            // Part sizes range from 0 to the whole page, so cuts land at the start, inside tags
            // and at the end.
            const std::vector<std::string_view> parts = friendPageParts(page, partBytes);
            std::vector<std::string_view> records;
            size_t covered = 0;
            for (std::string_view part : parts) {
                // Parts must tile the page: each starts where the last ended.
                EXPECT_EQ(part.data(), page.data() + covered) << "parts follow each other";
                covered += part.size();
                for (std::string_view record : friendRecordTextsOf(part))
                    records.push_back(record);
            }
            EXPECT_EQ(covered, page.size()) << page;
            ASSERT_EQ(records.size(), whole.size()) << page << " / " << partBytes;
            for (size_t r = 0; r < whole.size(); ++r) {
                // Records must point into the page's own bytes at the same places as the
                // whole-page cut.
                EXPECT_EQ(records[r].data(), whole[r].data()) << page << " / " << partBytes;
                EXPECT_EQ(records[r], whole[r]);
            }
        }
    }
}

TEST(Records, FriendTableKeepsTheLastLoad) {
    createProgramState();
    ProgramState& state = programState();
    // The second record has a non-numeric cash and no carprice, and it is still kept.
    std::vector<FriendRecord> friends = friendRecordsOf(
        "<user uin=\"1\" cash=\"10\" carprice=\"20\" nick=\"&#x41;\" score=\"3\" full=\"0\" "
        "isDirty=\"1\"></user>\n<user uin=\"2\" cash=\"x\" nick=\"b\" isDirty=\"0\"></user>");
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].nick, "A");
    // friendAt counts from 1 up to friendCount. Index 0 and indices past the count give an empty
    // record.
    storeFriendTable(state, friends);
    EXPECT_EQ(state.friendCount, 2);
    EXPECT_EQ(friendAt(state, 1).carprice, "20");
    EXPECT_EQ(friendAt(state, 2).isDirty, "0");
    EXPECT_EQ(friendAt(state, 3).uin, "") << "beyond the last load";
    EXPECT_EQ(friendAt(state, 0).uin, "");

    // Storing one record sets the count to 1, so index 2 is past it.
    storeFriendTable(state, {friends[1]});
    EXPECT_EQ(state.friendCount, 1);
    EXPECT_EQ(friendAt(state, 1).uin, "2");
    EXPECT_EQ(friendAt(state, 2).uin, "") << "older records are not used";
    releaseGlobals();
}

TEST(Reply, ValuesComeFromTheConvertedText) {
    GameReply reply("<VOXAHOME code=\"-310150\"/><parker code=\"0\" money=\"150\" expadd=\"7\" "
                    "message=\"&#x8f66;\"/>");
    // homeCode reads the code of the VOXAHOME tag.
    EXPECT_EQ(reply.homeCode(), "-310150");
    // The first code marker is inside VOXAHOME's, as the game's pages are read.
    EXPECT_EQ(reply.code(), "-310150");
    EXPECT_EQ(reply.money(), "150");
    EXPECT_EQ(reply.expadd(), "7");
    // The message's entities are decoded into the local encoding.
    EXPECT_EQ(reply.message(), utf8ToLocal("车"));

    GameReply chinese("<parker code=\"-1\">该车已经开走啦</parker>");
    // contains searches the reply's text in the local encoding.
    EXPECT_TRUE(chinese.contains(utf8ToLocal("该车已经开走啦")));

    // A default reply is empty and has no code, so it does not count as succeeded.
    GameReply failed;
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(failed.code(), "");
    EXPECT_FALSE(failed.succeeded());
}

} // namespace
