#include "game/catalogue.h"

#include <algorithm>
#include <limits>

#include "text/encoding.h"
#include "text/fields.h"
#include "text/numbers.h"
#include "text/records.h"

namespace {

// Fields of a model in the program-wide catalogue, from 0; field 5 is unused.
enum ModelField { kName, kIncome, kPrice, kCategory, kColours, kLevel = 6 };

constexpr int64_t kIncomeMinutes = 720; // a car earns for at most this long

// The markers the script's entries are rewritten to: every entry then reads
// "N" + start marker + its fields + end marker, and is found as the shortest
// text between the two.
const std::string& startMarker() {
    static const std::string marker = utf8ToLocal("\"车ID\"");
    return marker;
}

const std::string& endMarker() {
    static const std::string marker = utf8ToLocal("\"ID车\"");
    return marker;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// The script with every entry enclosed in the two markers. The last entry has
// no "']," after it: the script's five closing bytes give way to the end marker.
std::string markedScript(std::string_view script) {
    std::string text(script);
    replaceAll(text, "\":[", startMarker());
    replaceAll(text, "'],", endMarker());
    text.resize(text.size() > 5 ? text.size() - 5 : 0);
    text += endMarker();
    return text;
}

std::string_view pieceAt(const std::vector<std::string_view>& parts, size_t k) {
    return k >= 1 && k <= parts.size() ? parts[k - 1] : std::string_view();
}

std::string quoted(std::string_view text) {
    return textBetween(text, "'", "'");
}

CatalogueEntry entryOf(std::string_view match) {
    CatalogueEntry entry;
    entry.number = textToInteger(textBetweenView(match, startMarker(), ","));
    const std::vector<std::string_view> parts = splitText(match, ',');
    CarModel& model = entry.model;
    model.name = quoted(pieceAt(parts, 2));
    model.price = std::string(pieceAt(parts, 3));
    model.category = std::string(pieceAt(parts, 4));
    model.incomePerMinute = incomePerMinuteOf(textToInteger(pieceAt(parts, 5)));
    model.colours = textBetween(match, ",[", "],");
    const std::vector<std::string_view> tail = splitText(textBetweenView(match, "],", "'"), ',');
    model.level = std::string(pieceAt(tail, 3));
    return entry;
}

// A decimal text as an exact fraction mantissa / 10^scale: what the text
// starts with counts, as the window's number commands read it.
struct Decimal {
    __int128 mantissa = 0;
    int scale = 0;
};

Decimal decimalOf(std::string_view text) {
    constexpr int kMaxDigits = 30; // beyond these the digits no longer matter
    size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos)
        return {};
    bool negative = false;
    if (text[at] == '-' || text[at] == '+')
        negative = text[at++] == '-';
    Decimal value;
    int digits = 0;
    bool fraction = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (digits == kMaxDigits) {
            if (fraction)
                break;
            return {}; // an integer part this long is no income
        }
        value.mantissa = value.mantissa * 10 + (c - '0');
        ++digits;
        value.scale += fraction ? 1 : 0;
    }
    if (negative)
        value.mantissa = -value.mantissa;
    return value;
}

int64_t clampToInt64(__int128 value) {
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    return value < lo ? lo : value > hi ? hi : static_cast<int64_t>(value);
}

// minutes × income, rounded toward zero. The product may exceed 128 bits only
// for absurd figures, so both sides are brought into a safe range first.
int64_t earnings(int64_t minutes, const Decimal& income) {
    constexpr __int128 kLimit = static_cast<__int128>(1) << 62;
    __int128 mantissa = std::clamp<__int128>(income.mantissa, -kLimit, kLimit);
    __int128 product = static_cast<__int128>(minutes) * mantissa;
    for (int k = 0; k < income.scale; ++k)
        product /= 10;
    return clampToInt64(product);
}

} // namespace

std::vector<CatalogueEntry> catalogueEntriesOf(std::string_view script) {
    std::vector<CatalogueEntry> entries;
    if (script.empty())
        return entries;
    const std::string text = markedScript(script);
    // Compiled once for the run; the markers are fixed.
    static const RecordPattern pattern(startMarker() + ".*?" + endMarker());
    for (std::string_view match : pattern.records(text)) {
        CatalogueEntry entry = entryOf(match);
        if (entry.number >= 1 &&
            entry.number <= static_cast<int64_t>(ProgramState::kCatalogueCapacity))
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> carCategoriesOf(std::string_view script) {
    std::vector<std::string> names;
    for (std::string_view piece :
         splitText(textBetweenView(script, "var cars", "cars_filter"), ','))
        names.push_back(quoted(piece));
    // A comma after the last name would leave a nameless piece: no category.
    while (!names.empty() && names.back().empty())
        names.pop_back();
    return names;
}

void storeCarCatalogue(ProgramState& state, const std::vector<CatalogueEntry>& entries) {
    for (const CatalogueEntry& entry : entries) {
        RecordTable<7>::Record* record = state.carCatalogue.record(entry.number);
        if (!record)
            continue;
        record->set(kName, entry.model.name);
        record->set(kIncome, entry.model.incomePerMinute);
        record->set(kPrice, entry.model.price);
        record->set(kCategory, entry.model.category);
        record->set(kColours, entry.model.colours);
        record->set(kLevel, entry.model.level);
    }
}

CarModel carModelAt(const ProgramState& state, std::string_view carno) {
    CarModel model;
    const int64_t number = textToInteger(carno);
    if (number < 1 || number > static_cast<int64_t>(state.carCatalogue.capacity()))
        return model;
    const RecordTable<7>::Record* record = state.carCatalogue.find(number);
    if (!record)
        return model;
    model.name = (*record)[kName];
    model.incomePerMinute = (*record)[kIncome];
    model.price = (*record)[kPrice];
    model.category = (*record)[kCategory];
    model.colours = (*record)[kColours];
    model.level = (*record)[kLevel];
    return model;
}

std::string incomePerMinuteOf(int64_t figure) {
    // A fifth has at most one decimal: written out exactly, as 12 gives 2.4.
    const int64_t whole = figure / 5;
    const int64_t fifths = figure % 5;
    if (fifths == 0)
        return std::to_string(whole);
    std::string text = figure < 0 ? "-" : "";
    text += std::to_string(whole < 0 ? -whole : whole);
    text += '.';
    text += static_cast<char>('0' + (fifths < 0 ? -fifths : fifths) * 2);
    return text;
}

int64_t cappedIncome(int64_t minutes, std::string_view incomePerMinute) {
    const Decimal income = decimalOf(incomePerMinute);
    return std::min(earnings(minutes, income), earnings(kIncomeMinutes, income));
}

std::string colourSignsOf(std::string_view colours) {
    static const std::string kSigns[] = {
        utf8ToLocal("黑|"), utf8ToLocal("白|"), utf8ToLocal("灰|"), utf8ToLocal("蓝|"),
        utf8ToLocal("红|"), utf8ToLocal("黄|"), utf8ToLocal("绿"),
    };
    std::string signs;
    for (std::string_view code : splitText(colours, ',')) {
        const int64_t n = textToInteger(code);
        if (n >= 1 && n <= 7)
            signs += kSigns[n - 1];
    }
    if (!signs.empty() && signs.back() == '|')
        signs.pop_back();
    return signs;
}

std::vector<std::string> marketRowOf(int64_t number, const CarModel& model) {
    static const std::string perMinute = utf8ToLocal("/分钟");
    return {
        model.name,  model.price,  model.incomePerMinute + perMinute, std::to_string(number), "-",
        model.level, model.colours};
}
