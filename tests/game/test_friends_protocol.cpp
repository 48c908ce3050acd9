/*
 * Tests the pure functions that turn friend, lot and car replies into list cells, with no server
 * involved. Literal reply records are fed to friendRecordsOf, lotSummaryOf, reportableCarLines and
 * friendCarLines, and the cells they produce are compared with UTF-8 literals converted to the
 * local encoding. FriendCars gives these functions a ProgramState with a login account and one
 * catalogue model, so car rows can name a model and recognise the player among the reporters.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/friends_protocol.h"
#include "game/records.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

using Cells = std::vector<std::string>;

// Converts each UTF-8 literal to the local encoding, so whole rows can be compared with the cells
// the functions return.
Cells local(const std::vector<const char*>& utf8) {
    Cells cells;
    for (const char* text : utf8)
        cells.push_back(utf8ToLocal(text));
    return cells;
}

TEST(FriendRows, CellsOfBothLists) {
    // The row's total is cash plus car price, 1500 + 2500 = 4000, and the two flags set to "0"
    // give the clean status text.
    FriendRecord f{"200", "1500", "2500", utf8ToLocal("小明"), "77", "0", "0"};
    EXPECT_EQ(friendListCells(f),
              local({"200", "小明", "1500", "2500", "77", "干净", "-", "4000", "-"}));
    EXPECT_EQ(settingsFriendCells(f), local({"200", "小明", "-"}));

    // Figures that are no numbers count as 0 in the total.
    FriendRecord dirty{"300", "abc", "12", "b", "", "1", "1"};
    // "abc" counts as 0, so the total is 0 + 12 = 12; the text "abc" and the empty score are still
    // shown unchanged.
    EXPECT_EQ(friendListCells(dirty),
              local({"300", "b", "abc", "12", "", "有垃圾", "-", "12", "-"}));

    // The cells read alone are the row's own; the others are made with it.
    for (size_t column = 0; column < 12; ++column) {
        const std::optional<std::string_view> value = friendListValueCell(f, column);
        if (value)
            EXPECT_EQ(*value, friendListCells(f)[column]) << column;
        EXPECT_EQ(value.has_value(), column <= kFriendScore) << column;
    }
}

// The total is clamped rather than wrapped: the largest int64 added to itself stays at
// 9223372036854775807, and the smallest int64 plus -1e30 stays at -9223372036854775808.
TEST(FriendRows, TotalStopsAtTheLimitsOfAReplysFigures) {
    const std::vector<FriendRecord> friends = friendRecordsOf(
        "<user uin=\"1\" cash=\"9223372036854775807\" carprice=\"9223372036854775807\" "
        "nick=\"a\" isDirty=\"0\"></user>\n"
        "<user uin=\"2\" cash=\"-9223372036854775808\" carprice=\"-1e30\" nick=\"b\" "
        "isDirty=\"0\"></user>");
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friendListCells(friends[0])[kFriendTotalMoney], "9223372036854775807");
    EXPECT_EQ(friendListCells(friends[1])[kFriendTotalMoney], "-9223372036854775808");
}

// One lot place record; extra adds a colour or a car's attributes.
std::string place(int number, const std::string& extra) {
    return "<p type=\"0\" place=\"" + std::to_string(number) + "\" " + extra + "></p>";
}

std::string car(const char* carno) {
    return std::string("uin=\"9\" carno=\"") + carno + "\" carid=\"5\" getmoney=\"3\"";
}

// Place 1 gives the love place text from its colour, or the occupied text when a car stands there.
// Places 2 to 4 give the free count, which starts from 3 and drops for each car in place 2 or
// later. So one car gives 2, four cars in places 2 to 5 give -1, and places missing from the page
// count as free. A colour with no name, such as 8 or 0, leaves only the empty marker, and with no
// places at all the love place text is empty.
TEST(LotSummary, FreePlacesAndLovePlace) {
    struct Case {
        const char* name;
        std::string page;
        const char* freePlaces;
        const char* lovePlace;
    } cases[] = {
        {"empty love place in red, one car",
         place(1, "color=\"5\"") + place(2, car("3")) + place(3, "") + place(4, ""), "2",
         "红色(空)"},
        {"all three places taken",
         place(1, car("1")) + place(2, car("3")) + place(3, car("4")) + place(4, car("5")), "满",
         "占用"},
        {"a colour without a name", place(1, "color=\"8\"") + place(2, ""), "3", "(空)"},
        {"colour 0", place(1, "color=\"0\""), "3", "(空)"},
        {"more cars than three places",
         place(1, "color=\"1\"") + place(2, car("1")) + place(3, car("1")) + place(4, car("1")) +
             place(5, car("1")),
         "-1", "黑色(空)"},
        {"no page", "", "3", ""},
    };
    for (const Case& c : cases) {
        LotSummary summary = lotSummaryOf("<parker code=\"0\"><lot>" + c.page + "</lot></parker>");
        EXPECT_EQ(summary.freePlaces, utf8ToLocal(c.freePlaces)) << c.name;
        EXPECT_EQ(summary.lovePlace, utf8ToLocal(c.lovePlace)) << c.name;
    }
}

class FriendCars : public ::testing::Test {
protected:
    // Catalogue record 4 matches carno="4" in carRecord and holds the name, income rate and price
    // shown in the rows; the login account is what the reporters list is searched for.
    void SetUp() override {
        state.loginAccount = "20001";
        RecordTable<7>::Record* model = state.carCatalogue.record(4);
        *model = PackedTexts{utf8ToLocal("奔驰"), "2.4", "50000"};
    }

    // The lot owner and the last park are set to the same uin; a parkuin of "0" marks a car at
    // home.
    static std::string carRecord(const char* parkuin, const char* moneyget, const char* reportUin) {
        return std::string("<car carno=\"4\" carid=\"77\" color=\"1\" parkuin=\"") + parkuin +
               "\" parklotno=\"3\" lastpark=\"" + parkuin + "\" moneyget=\"" + moneyget +
               "\" reportUin=\"" + reportUin + "\"></car>";
    }

    static std::string page(const std::string& cars) {
        return "<parker code=\"0\" uin=\"300\" cash=\"12345\" icarnum=\"2\">" + cars + "</parker>";
    }

    ProgramState state;
};

// The scan lists a car from 480 minutes on; the reporters, separator
// encoded, give the count and tell whether the player is among them.
TEST_F(FriendCars, ScanListsReportableCars) {
    // 479 minutes is too few and the car at home is left out, so only the 480 and 1000 minute cars
    // are listed. The first car's reporters split into two entries, one of them the login account
    // 20001, which gives "2次" and the reported-by-player icon.
    const std::string cars = carRecord("500", "479", "") + carRecord("500", "480", "a&#x7C;20001") +
                             carRecord("0", "900", "") + carRecord("600", "1000", "");
    std::vector<ListLine> lines = reportableCarLines(page(cars), "300", "nick", state);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].icon, kIconReportedByPlayer);
    EXPECT_EQ(lines[0].cells, local({"nick", "300", "奔驰", "50000", "2.4/分钟", "08小时00分钟",
                                     "1728", "2次", "3", "500", "77"}));
    EXPECT_EQ(lines[1].icon, kIconCanReport);
    EXPECT_EQ(lines[1].cells[kScanReports], utf8ToLocal("0次")) << "no reporters";
}

TEST_F(FriendCars, DetailsListEveryCar) {
    const std::string cars = carRecord("500", "479", "") + carRecord("500", "480", "20001") +
                             carRecord("500", "480", "7") + carRecord("0", "0", "");
    // Unlike the scan, the details list every car: the 479 minute car and the car at home are
    // listed with the cannot-report icon. A car at home shows the page's own uin as its lot, "-"
    // for time and reporters, and 0 income.
    std::vector<ListLine> lines = friendCarLines(page(cars), "300", state);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].icon, kIconCannotReport) << "not yet reportable";
    EXPECT_EQ(lines[0].cells, local({"500", "奔驰", "50000", "2.4/分钟", "07小时59分钟", "1728",
                                     "0次", "3", "77"}));
    EXPECT_EQ(lines[1].icon, kIconReportedByPlayer);
    EXPECT_EQ(lines[2].icon, kIconCanReport);
    EXPECT_EQ(lines[2].cells[kFriendCarReports], utf8ToLocal("1次"));
    EXPECT_EQ(lines[3].icon, kIconCannotReport) << "at home";
    EXPECT_EQ(lines[3].cells,
              local({"300", "奔驰", "50000", "2.4/分钟", "-", "0", "-", "3", "77"}));
}

// carno 999 is not in the catalogue, so the model is empty, the rate keeps only its unit, and the
// most income is 0.
TEST_F(FriendCars, UnknownModelShowsEmptyFigures) {
    const std::string other = "<car carno=\"999\" carid=\"1\" parkuin=\"5\" parklotno=\"2\" "
                              "lastpark=\"5\" moneyget=\"600\" reportUin=\"\"></car>";
    std::vector<ListLine> lines = reportableCarLines(page(other), "300", "n", state);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].cells[kScanModel], "");
    EXPECT_EQ(lines[0].cells[kScanIncomeRate], utf8ToLocal("/分钟"));
    EXPECT_EQ(lines[0].cells[kScanMostIncome], "0");
}

} // namespace
