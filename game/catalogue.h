#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/state.h"

// The game's car catalogue: the script that the game's own pages load, cut
// into models and categories, and the figures that every list derives from a
// model. Texts are GBK.

// One model of the catalogue. A model number without an entry has empty
// fields throughout.
struct CarModel {
    std::string name;
    std::string incomePerMinute; // decimal text, a fraction written out ("2.4")
    std::string price;           // as the script writes it
    std::string category;        // 1-based position in the category list
    std::string colours;         // colour codes separated by "," ("1,3,5")
    std::string level;           // level needed to buy the model
};

struct CatalogueEntry {
    int64_t number = 0; // 1 to kCatalogueCapacity
    CarModel model;
};

// The models of the catalogue script, in script order; entries numbered
// outside 1..600 are left out. An empty or unreadable script gives none.
std::vector<CatalogueEntry> catalogueEntriesOf(std::string_view script);

// The category names of the script ("var cars" … "cars_filter"), in order:
// item k of the list is category k.
std::vector<std::string> carCategoriesOf(std::string_view script);

// Writes the entries into the program-wide catalogue; a later entry with the
// same number overwrites an earlier one.
void storeCarCatalogue(ProgramState& state, const std::vector<CatalogueEntry>& entries);

// The model a car number names; an empty model for a number outside 1..600,
// one that is not a number, or one without a loaded entry.
CarModel carModelAt(const ProgramState& state, std::string_view carno);

// The script's income figure (income per five minutes) as income per minute.
std::string incomePerMinuteOf(int64_t figure);

// What a car has earned after standing `minutes`: a car earns for at most 720
// minutes, so the smaller of minutes × income and 720 × income, each rounded
// toward zero. The income is decimal text; an empty or unreadable one earns 0.
int64_t cappedIncome(int64_t minutes, std::string_view incomePerMinute);

// The colour codes' signs for the market's colour label: "1,2,5" gives
// "黑|白|红" (codes 1 to 6 with a bar after each, 7 without); unknown codes
// add nothing, and a bar left at the end is dropped.
std::string colourSignsOf(std::string_view colours);

// Columns of the market list (超级列表框_车市车辆信息).
enum MarketColumn : int {
    kMarketName = 0,
    kMarketPrice = 1,
    kMarketIncomeRate = 2,
    kMarketModel = 3, // the model's number, "代码"
    kMarketExchangeTime = 4,
    kMarketLevel = 5,
    kMarketColours = 6, // hidden
};

// The market list's cells for model `number`, every MarketColumn.
std::vector<std::string> marketRowOf(int64_t number, const CarModel& model);
