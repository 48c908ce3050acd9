/*
 * Tests the car market as a client sees it. The catalogue script is cut the way the assistant cuts
 * it and compared field by field with carModels() and carCategories(). Logos and car pictures are
 * fetched and their PNG headers are checked for size, and unknown models or colours get 404.
 * Buying (cmd=105) and exchanging (cmd=107) are then posted for the signed-in demo player, and the
 * replies and the cash and car pages that follow are checked.
 */
#include <gtest/gtest.h>

#include "game/friends_protocol.h"
#include "game/lot_protocol.h"
#include "game/market_protocol.h"
#include "tests/support/world_fixture.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/records.h"
#include "world/catalogue.h"

using namespace world;

namespace {

// Reads the catalogue script the way the assistant does at start-up: mark
// every entry's start and end, close the last entry in place of the script's
// final five bytes, then cut each entry's fields by commas and quotes.
struct CutModel {
    // All fields stay as cut text in the script's local encoding, so the test compares them with
    // the catalogue's numbers turned into strings.
    std::string name, price, category, income, colours, level;
};

// Each separator ends a piece, and the text after the last one is always a final piece. So "a,,b"
// gives "a", "", "b", and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t p; (p = text.find(separator, start)) != std::string::npos; start = p + 1)
        pieces.push_back(text.substr(start, p - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes just past the inserted text, so a replacement that contains `from` is not
    // matched again.
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
}

std::map<int, CutModel> cutCatalogue(std::string s, std::vector<std::string>& categories) {
    const std::string startMarker = utf8ToLocal("\"车ID\""), endMarker = utf8ToLocal("\"ID车\"");
    // Each entry's opening and closing punctuation becomes a marker pair, so the lazy pattern
    // below can take one entry per match.
    replaceAll(s, "\":[", startMarker);
    replaceAll(s, "'],", endMarker);
    // The script's last five bytes are dropped and replaced by the end marker, which closes the
    // last entry.
    s = s.substr(0, s.size() - 5) + endMarker;
    std::map<int, CutModel> models;
    RecordPattern entry(startMarker + ".*?" + endMarker);
    for (const std::string& m : entry.recordCopies(s)) {
        // The model number is the text from the start marker to the first comma.
        int id = std::atoi(textBetween(m, startMarker, ",").c_str());
        auto p = split(m, ',');
        CutModel model;
        model.name = textBetween(p[1], "'", "'");
        model.price = p[2];
        model.category = p[3];
        char income[32];
        // The fifth field is divided by five and printed with %g, so "7" becomes "1.4" and "10"
        // becomes "2". The test below formats the catalogue's incomeFigure the same way.
        std::snprintf(income, sizeof income, "%g", std::atoi(p[4].c_str()) / 5.0);
        model.income = income;
        model.colours = textBetween(m, ",[", "],");
        // This takes the text after the colour list up to the next quote, split by commas. The
        // level is its third piece, or empty if there are fewer than three.
        auto tail = split(textBetween(m, "],", "'"), ',');
        model.level = tail.size() >= 3 ? tail[2] : "";
        // Only numbers 1 to 600 are kept, so an entry outside that range is dropped and would make
        // the size check below fail.
        if (id >= 1 && id <= 600)
            models[id] = model;
    }
    // Each comma-separated piece between "var cars" and "cars_filter" gives one category name, the
    // text between its quotes.
    for (const std::string& piece : split(textBetween(s, "var cars", "cars_filter"), ','))
        categories.push_back(textBetween(piece, "'", "'"));
    return models;
}

TEST(Catalogue, TheScriptCutsIntoEveryModelAndCategory) {
    RunningWorld world(0);
    GameClient anonymous(world.port);
    std::string script = anonymous.get(kCatalogueScriptPath);
    ASSERT_EQ(anonymous.status(), 200);
    std::vector<std::string> categories;
    auto cut = cutCatalogue(script, categories);

    // Equal sizes mean no catalogue model was lost or duplicated in the cut.
    ASSERT_EQ(cut.size(), carModels().size());
    EXPECT_GE(cut.size(), 75u);
    for (const CarModelInfo& m : carModels()) {
        // A model the cut missed would show up here as an empty CutModel and fail every field
        // check.
        const CutModel& c = cut[m.number];
        std::string colours;
        for (int colour : m.colours)
            colours += (colours.empty() ? "" : ",") + std::to_string(colour);
        char income[32];
        std::snprintf(income, sizeof income, "%g", m.incomeFigure / 5.0);
        EXPECT_EQ(localToUtf8(c.name), m.name) << m.number;
        EXPECT_EQ(c.price, std::to_string(m.price)) << m.number;
        EXPECT_EQ(c.category, std::to_string(m.category)) << m.number;
        EXPECT_EQ(c.income, income) << m.number;
        EXPECT_EQ(c.colours, colours) << m.number;
        EXPECT_EQ(c.level, std::to_string(m.level)) << m.number;
    }
    ASSERT_EQ(categories.size(), carCategories().size());
    for (size_t k = 0; k < categories.size(); ++k)
        EXPECT_EQ(localToUtf8(categories[k]), carCategories()[k]);
}

// This checks the 8-byte PNG signature and that the first chunk is IHDR. It then reads width and
// height as big-endian 32-bit values at offsets 16 and 20.
bool isPng(const std::string& bytes, uint32_t width, uint32_t height) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    return be(16) == width && be(20) == height;
}

TEST(Pictures, LogosAndCarsPerModelAndColour) {
    RunningWorld world(0);
    GameClient anonymous(world.port);
    const CarModelInfo& model = carModels().at(10);
    // This finds the smallest colour number, counting from 1, that this model does not come in.
    int missing = 1;
    while (modelHasColour(model, missing))
        ++missing;
    const std::string number = std::to_string(model.number);
    const struct {
        std::string path;
        int status;
        uint32_t width, height;
    } cases[] = {
        {carLogoPath(number), 200, 30, 30},
        {carPicturePath(number, std::to_string(model.colours[0])), 200, 300, 200},
        {carPicturePath(number, std::to_string(missing)), 404, 0, 0},
        {carLogoPath("999"), 404, 0, 0},
        {carLogoPath("0"), 404, 0, 0},
        {std::string(kMarketFilesFolder) + "logo/1_001.png", 404, 0, 0},
    };
    // Only the 200 replies have a body worth checking, and it must be a PNG of the listed size.
    for (const auto& c : cases) {
        std::string body = anonymous.get(c.path);
        EXPECT_EQ(anonymous.status(), c.status) << c.path;
        if (c.status == 200) {
            EXPECT_TRUE(isPng(body, c.width, c.height)) << c.path;
        }
    }
}

// This returns the first catalogue model that fits, in catalogue order, or nullptr if none does.
// The callers pass capture-less lambdas, which convert to this function pointer.
const CarModelInfo* firstModel(bool (*fits)(const CarModelInfo&)) {
    for (const CarModelInfo& m : carModels())
        if (fits(m))
            return &m;
    return nullptr;
}

TEST(Market, BuyingChecksModelColourLevelAndCash) {
    RunningWorld world(0);
    GameClient me = world.signedIn();
    // The demo player starts at level 6 with 30000 in cash.
    const CarModelInfo* cheap =
        firstModel([](const CarModelInfo& m) { return m.level <= 6 && m.price <= 30000; });
    const CarModelInfo* tooDear =
        firstModel([](const CarModelInfo& m) { return m.level <= 6 && m.price > 30000; });
    const CarModelInfo* tooHigh = firstModel([](const CarModelInfo& m) { return m.level > 6; });
    ASSERT_TRUE(cheap && tooDear && tooHigh);
    auto buy = [&](const CarModelInfo& m, int colour) {
        return me.post(kNewCarPath, "cmd=105&carno=" + std::to_string(m.number) +
                                        "&carcolor=" + std::to_string(colour));
    };
    int missing = 1;
    while (modelHasColour(*cheap, missing))
        ++missing;
    // The replies are gathered while the array is initialised, in the listed order. None of them
    // may spend cash, because the check after the purchase expects exactly 30000 minus the price.
    const struct {
        const char* name;
        std::string reply, code;
    } refusals[] = {
        {"level", buy(*tooHigh, tooHigh->colours[0]), "-32002"},
        {"cash", buy(*tooDear, tooDear->colours[0]), "-32001"},
        {"colour", buy(*cheap, missing), "-32003"},
        {"model", me.post(kNewCarPath, "cmd=105&carno=601&carcolor=1"), "-32003"},
        {"fields", me.post(kNewCarPath, "cmd=105&carno=&carcolor=1"), "-1002"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(attribute(r.reply, "code"), r.code) << r.name;
        // The message must begin as a hex character reference, meaning it was written through
        // hexReferences.
        EXPECT_EQ(attribute(r.reply, "message").rfind("&#x", 0), 0u) << r.name;
    }

    std::string reply = buy(*cheap, cheap->colours[0]);
    ASSERT_EQ(attribute(reply, "code"), "0");
    std::string info = me.get(carPagePath("100001"));
    EXPECT_EQ(attribute(info, "cash"), std::to_string(30000 - cheap->price));
    // The demo player owns four cars before this, so one purchase makes five.
    EXPECT_EQ(attribute(info, "icarnum"), "5");
    EXPECT_NE(info.find("carid=\"" + attribute(reply, "carid") + "\""), std::string::npos);
}

TEST(Market, ExchangeChangesTheModelOfOnesOwnCar) {
    RunningWorld world(0);
    GameClient me = world.signedIn();
    const CarModelInfo& target = *findCarModel(2);
    std::string body = "cmd=107&carno=2&carcolor=" + std::to_string(target.colours[0]) + "&carid=";
    EXPECT_EQ(attribute(me.post(kNewCarPath, body + "2000001"), "code"), "0");
    // Car 1 and an empty car id both get the same refusal as any car that is not the player's own.
    EXPECT_EQ(attribute(me.post(kNewCarPath, body + "1"), "code"), "-32004");
    EXPECT_EQ(attribute(me.post(kNewCarPath, body), "code"), "-32004");
    std::string info = me.get(kMyCarsPath);
    // The first car record on the player's own cars page is the exchanged car, now of model 2.
    EXPECT_EQ(attribute(records(info, "<car carno", "</car>").at(0), "carno"), "2");
}

} // namespace
