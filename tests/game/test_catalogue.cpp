#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

// A catalogue script as the catalogue server writes it (GBK): the category
// list, then the car table, whose last entry ends in the five bytes "']};\n".
// Entry 3 earns 12 per five minutes, entry 601 lies past the table.
const std::string kScript = utf8ToLocal(
    "/* catalogue */\r\nvar cars_type=['经济型','家用轿车','跑车'];\r\nvar cars_filter={};\r\n"
    "var cars_list={\r\n"
    "\"1\":[1,'飞燕标准版',6000,1,17,[1,2,4,5,7],300,5,1,'经济实用'],\r\n"
    "\"3\":[3,'骏马舒适版',30000,2,12,[7],360,5,4,'省油好开'],\r\n"
    "\"601\":[601,'远方',1,1,5,[1],240,5,1,'x'],\r\n"
    "\"80\":[80,'星河旗舰版',1500000,3,3756,[1,2,3,4,6,7],240,5,23,'尊贵典雅']};\n");

TEST(Catalogue, CutsEveryEntryOfTheTable) {
    std::vector<CatalogueEntry> entries = catalogueEntriesOf(kScript);
    ASSERT_EQ(entries.size(), 3u) << "601 lies outside the table";

    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].model.name, utf8ToLocal("飞燕标准版"));
    EXPECT_EQ(entries[0].model.price, "6000");
    EXPECT_EQ(entries[0].model.category, "1");
    EXPECT_EQ(entries[0].model.incomePerMinute, "3.4");
    EXPECT_EQ(entries[0].model.colours, "1,2,4,5,7");
    EXPECT_EQ(entries[0].model.level, "1");

    EXPECT_EQ(entries[1].number, 3);
    EXPECT_EQ(entries[1].model.incomePerMinute, "2.4") << "a fraction shows as such";
    EXPECT_EQ(entries[1].model.colours, "7");
    EXPECT_EQ(entries[1].model.level, "4");

    // The last entry is closed by the end marker that replaces the script's end.
    EXPECT_EQ(entries[2].number, 80);
    EXPECT_EQ(entries[2].model.name, utf8ToLocal("星河旗舰版"));
    EXPECT_EQ(entries[2].model.price, "1500000");
    EXPECT_EQ(entries[2].model.incomePerMinute, "751.2");
    EXPECT_EQ(entries[2].model.level, "23");
}

TEST(Catalogue, CategoriesInOrder) {
    EXPECT_EQ(carCategoriesOf(kScript),
              (std::vector<std::string>{utf8ToLocal("经济型"), utf8ToLocal("家用轿车"),
                                        utf8ToLocal("跑车")}));
}

TEST(Catalogue, NothingFromAMissingOrForeignScript) {
    for (const std::string& script :
         {std::string(), std::string("abc"), std::string("<html>404 Not Found</html>")}) {
        EXPECT_TRUE(catalogueEntriesOf(script).empty()) << script;
        EXPECT_TRUE(carCategoriesOf(script).empty()) << script;
    }
}

TEST(Catalogue, ModelsByCarNumber) {
    createProgramState();
    ProgramState& state = programState();
    storeCarCatalogue(state, catalogueEntriesOf(kScript));
    EXPECT_EQ(carModelAt(state, "80").name, utf8ToLocal("星河旗舰版"));
    // Numbers without an entry, outside the table or no number at all: an
    // empty model, and nothing reported as a fault.
    for (const char* carno : {"2", "0", "-1", "601", "99999999999", "", "x"}) {
        CarModel model = carModelAt(state, carno);
        EXPECT_TRUE(model.name.empty() && model.incomePerMinute.empty()) << carno;
    }
    releaseGlobals();
}

TEST(Catalogue, IncomeCappedAt720Minutes) {
    struct Case {
        int64_t minutes;
        const char* income;
        int64_t expected;
    };
    const Case cases[] = {
        {800, "10", 7200},      // the cap: 720 × 10
        {100, "10", 1000},      //
        {7, "2.4", 16},         // 16.8, toward zero
        {5, "3.4", 17},         // exactly 17, no rounding loss
        {720, "751.2", 540864}, //
        {1000, "3.4", 2448},    // 720 × 3.4
        {0, "10", 0},           //
        {100, "", 0},           // a car without a model earns nothing
        {100, "abc", 0},        //
        {INT64_MAX, "7", 5040}, // absurd minutes still meet the cap
    };
    for (const Case& c : cases)
        EXPECT_EQ(cappedIncome(c.minutes, c.income), c.expected) << c.minutes << " " << c.income;
}

TEST(Catalogue, IncomePerMinuteFromTheScriptsFigure) {
    EXPECT_EQ(incomePerMinuteOf(50), "10");
    EXPECT_EQ(incomePerMinuteOf(12), "2.4");
    EXPECT_EQ(incomePerMinuteOf(1), "0.2");
    EXPECT_EQ(incomePerMinuteOf(0), "0");
    EXPECT_EQ(incomePerMinuteOf(-3), "-0.6");
}

TEST(Catalogue, ColourSigns) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,2,5", "黑|白|红"}, {"1,7", "黑|绿"}, {"7", "绿"}, {"6", "黄"},
        {"3,9,4", "灰|蓝"},    {"", ""},         {"0,8", ""},
    };
    for (const auto& [codes, signs] : cases)
        EXPECT_EQ(colourSignsOf(codes), utf8ToLocal(signs)) << codes;
}

} // namespace
