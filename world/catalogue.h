#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace world {

// The game's car catalogue: about eighty models in six categories.
struct CarModelInfo {
    int number = 0;           // model number, 1 to 80
    std::string name;         // UTF-8
    int64_t price = 0;        // cash to buy one
    int category = 0;         // 1-based position in carCategories()
    int incomeFigure = 0;     // income per five minutes, as the script writes it
    std::vector<int> colours; // colour codes 1 (black) to 7 (green)
    int level = 0;            // level needed to buy
};

const std::vector<CarModelInfo>& carModels();
const std::vector<std::string>& carCategories(); // UTF-8 names

// The model with that number, or nullptr.
const CarModelInfo* findCarModel(int64_t number);

bool modelHasColour(const CarModelInfo& model, int64_t colour);

// What a car of the model has earned after standing that many minutes: the
// income runs for at most 720 minutes.
int64_t carEarnings(const CarModelInfo& model, int64_t minutes);

// The catalogue script the game's pages load, in GBK: the category list
// ("var cars_type"), then "var cars_filter", then the car table whose entries
// read "N":[N,'name',price,category,income,[colours],minutes,seats,level,'text'],
// and whose last entry is followed by the five bytes "']};\n".
std::string catalogueScript();

} // namespace world
