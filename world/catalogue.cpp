/*
 * Builds the fixed car catalogue once from sixteen series and five trims, deriving each model's
 * price, income, level and colours from its series and trim index. It then serves lookups,
 * earnings and a script listing of the catalogue.
 */
#include "world/catalogue.h"

#include <algorithm>

#include "text/encoding.h"

namespace world {

namespace {

// Earnings stop growing after this many minutes.
constexpr int kMaxMinutes = 720;

struct Series {
    const char* name;
    int category;
};

// Sixteen series of five trims each; the trim raises price, income and level.
constexpr Series kSeries[] = {
    {"飞燕", 1}, {"小蜜蜂", 1}, {"云雀", 1}, {"骏马", 2}, {"白鹭", 2}, {"海鸥", 2},
    {"金狮", 3}, {"蓝鲸", 3},   {"猎豹", 4}, {"山猫", 4}, {"青龙", 4}, {"雷霆", 5},
    {"紫电", 5}, {"火凤", 5},   {"天鹅", 6}, {"星河", 6},
};
constexpr const char* kTrims[] = {"标准版", "舒适版", "豪华版", "运动版", "旗舰版"};
constexpr const char* kBlurbs[] = {"经济实用", "省油好开", "宽敞舒适", "动力强劲", "尊贵典雅"};
constexpr int64_t kCategoryBasePrice[] = {0, 6000, 20000, 60000, 90000, 200000, 500000};
constexpr int kCategoryLevel[] = {0, 1, 3, 6, 8, 12, 18};

// Model numbers run from 1 in build order, 80 in all, so findCarModel can index by number - 1.
std::vector<CarModelInfo> buildModels() {
    std::vector<CarModelInfo> models;
    int number = 1;
    for (size_t s = 0; s < std::size(kSeries); ++s) {
        for (int t = 0; t < 5; ++t, ++number) {
            CarModelInfo m;
            m.number = number;
            m.name = std::string(kSeries[s].name) + kTrims[t];
            m.category = kSeries[s].category;
            // The multiplier grows with the trim and with the series position modulo 3: series 0,
            // trim 0 of category 1 costs 6000, and trim 1 of the same series costs 6000 × 6 / 4 =
            // 9000.
            m.price = kCategoryBasePrice[m.category] * (4 + t * 2 + static_cast<int>(s % 3)) / 4;
            m.price -= m.price % 100;
            // Not always a multiple of five, so some models earn fractions per minute.
            m.incomeFigure = static_cast<int>(m.price / 400) + t + 2;
            m.level = kCategoryLevel[m.category] + t + static_cast<int>(s % 2);
            // A colour is left out when c + s + t is a multiple of 3, unless it equals 1 + s % 7;
            // series 0, trim 0 therefore gets colours 1, 2, 4, 5 and 7.
            for (int c = 1; c <= 7; ++c)
                if ((c + static_cast<int>(s) + t) % 3 != 0 || c == 1 + (static_cast<int>(s) % 7))
                    m.colours.push_back(c);
            models.push_back(std::move(m));
        }
    }
    return models;
}

} // namespace

const std::vector<CarModelInfo>& carModels() {
    // Built on first use; a function-local static is initialised once, even with concurrent
    // callers.
    static const std::vector<CarModelInfo> models = buildModels();
    return models;
}

const std::vector<std::string>& carCategories() {
    static const std::vector<std::string> names = {"经济型", "家用轿车", "商务车",
                                                   "越野车", "跑车",     "豪华车"};
    return names;
}

const CarModelInfo* findCarModel(int64_t number) {
    const auto& models = carModels();
    if (number < 1 || number > static_cast<int64_t>(models.size()))
        return nullptr;
    return &models[static_cast<size_t>(number - 1)];
}

bool modelHasColour(const CarModelInfo& model, int64_t colour) {
    return std::find(model.colours.begin(), model.colours.end(), colour) != model.colours.end();
}

int64_t carEarnings(const CarModelInfo& model, int64_t minutes) {
    int64_t counted = std::clamp<int64_t>(minutes, 0, kMaxMinutes);
    // Integer division drops fractions: at 17 per five minutes, 7 minutes give 119 / 5 = 23, and
    // 720 or more minutes give 2448.
    return counted * model.incomeFigure / 5;
}

std::string catalogueScript() {
    std::string s = "/* voxa parker car catalogue */\r\nvar cars_type=[";
    const auto& categories = carCategories();
    for (size_t i = 0; i < categories.size(); ++i)
        s += (i ? ",'" : "'") + categories[i] + "'";
    s += "];\r\nvar cars_filter={};\r\nvar cars_list={\r\n";
    const auto& models = carModels();
    for (size_t i = 0; i < models.size(); ++i) {
        const CarModelInfo& m = models[i];
        std::string n = std::to_string(m.number);
        s += "\"" + n + "\":[" + n + ",'" + m.name + "'," + std::to_string(m.price) + "," +
             std::to_string(m.category) + "," + std::to_string(m.incomeFigure) + ",[";
        for (size_t c = 0; c < m.colours.size(); ++c)
            s += (c ? "," : "") + std::to_string(m.colours[c]);
        // The minutes field cycles with the model number, so number 1 gives 300 and number 5 gives
        // 240; the blurb index equals the trim.
        s += "]," + std::to_string(240 + 60 * (m.number % 5)) + ",5," + std::to_string(m.level) +
             ",'" + kBlurbs[(m.number - 1) % 5];
        // Only the last entry closes the table; the others end with a comma and CRLF.
        s += i + 1 < models.size() ? "'],\r\n" : "']};\n";
    }
    return utf8ToLocal(s);
}

} // namespace world
