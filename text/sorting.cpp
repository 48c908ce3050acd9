#include "text/sorting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "text/encoding.h"
#include "text/numbers.h"
#include "text/support.h"

namespace {

constexpr double kEpsilon = 1e-7;

int knownType(int type) {
    return type >= SortNumber && type <= SortLogical ? type : SortText;
}

bool isNumeric(int type) {
    return type == SortNumber || type == SortDateTime;
}

double keyValue(std::string_view text, int type) {
    return type == SortDateTime ? textToDateSerial(text) : textToNumber(text);
}

int compareValues(double a, double b) {
    double difference = a - b;
    if (std::fabs(difference) <= kEpsilon)
        return 0;
    return difference < 0 ? -1 : 1;
}

// The interval-halving search shared by both key kinds. compareAt(i) compares
// the new key with the key at 0-based place i; stopOnEqual ends the search at
// the first equal key met in the halving loop, as texts do.
template <typename Compare>
size_t insertionPlace(size_t count, bool stopOnEqual, Compare compareAt) {
    if (count == 0)
        return 1;
    if (compareAt(count - 1) >= 0)
        return count + 1;
    if (compareAt(0) <= 0)
        return 1;
    size_t lo = 1;
    size_t hi = count;
    while (lo < hi - 1) {
        size_t mid = (lo + hi) / 2;
        int order = compareAt(mid - 1);
        if (order == 0 && stopOnEqual)
            return mid + 1;
        if (order >= 0)
            lo = mid;
        else
            hi = mid;
    }
    return lo + 1;
}

// A sequence of row indices with fast insertion and lookup by place, so that
// replaying the insertions for a list of 99999 friends stays quick: the rows
// sit in blocks of a few hundred, and the place where each block starts is
// kept in a small array that a lookup searches by halving. The halving search
// above does not always land where a plain sort would put near-equal keys, so
// the insertions are replayed rather than replaced by a sort.
class RowSequence {
public:
    size_t size() const { return size_; }

    size_t at(size_t place) const {
        size_t block = blockOf(place);
        return blocks_[block][place - starts_[block]];
    }

    void insert(size_t place, size_t row) {
        if (blocks_.empty()) {
            blocks_.emplace_back();
            starts_.push_back(0);
        }
        size_t block = place == size_ ? blocks_.size() - 1 : blockOf(place);
        std::vector<size_t>& rows = blocks_[block];
        rows.insert(rows.begin() + static_cast<ptrdiff_t>(place - starts_[block]), row);
        for (size_t later = block + 1; later < starts_.size(); ++later)
            ++starts_[later];
        ++size_;
        if (rows.size() >= 2 * kBlockRows)
            splitBlock(block);
    }

    std::vector<size_t> rows() const {
        std::vector<size_t> out;
        out.reserve(size_);
        for (const std::vector<size_t>& rows : blocks_)
            out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }

private:
    static constexpr size_t kBlockRows = 256;

    // The block that holds the given place (which must be below size()).
    size_t blockOf(size_t place) const {
        auto after = std::upper_bound(starts_.begin(), starts_.end(), place);
        return static_cast<size_t>(after - starts_.begin()) - 1;
    }

    void splitBlock(size_t block) {
        std::vector<size_t>& rows = blocks_[block];
        std::vector<size_t> upper(rows.begin() + kBlockRows, rows.end());
        rows.resize(kBlockRows);
        size_t upperStart = starts_[block] + kBlockRows;
        blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(block) + 1, std::move(upper));
        starts_.insert(starts_.begin() + static_cast<ptrdiff_t>(block) + 1, upperStart);
    }

    std::vector<std::vector<size_t>> blocks_;
    std::vector<size_t> starts_;
    size_t size_ = 0;
};

// A key whose unsigned order is the numbers' order (both zeros alike), for
// finite numbers.
uint64_t orderedKey(double value) {
    const auto bits = std::bit_cast<uint64_t>(value == 0 ? 0.0 : value);
    constexpr uint64_t kSign = uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

// A row and its key, sorted as one.
struct KeyedRow {
    uint64_t key;
    size_t row;
};

// The rows sorted by their keys, rows of equal keys keeping the order given:
// a radix sort a byte at a time, from the lowest, leaving out the bytes that
// every key shares (most of them, for the whole numbers of a money column).
std::vector<size_t> stableOrderByKey(std::vector<KeyedRow> rows) {
    constexpr int kBytes = 8;
    std::array<std::array<size_t, 256>, kBytes> counts{};
    for (const KeyedRow& row : rows) {
        for (int byte = 0; byte < kBytes; ++byte)
            ++counts[byte][row.key >> (8 * byte) & 0xFF];
    }
    std::vector<KeyedRow> next(rows.size());
    for (int byte = 0; byte < kBytes; ++byte) {
        std::array<size_t, 256>& count = counts[byte];
        if (std::find(count.begin(), count.end(), rows.size()) != count.end())
            continue;
        size_t place = 0;
        for (size_t& bucket : count)
            place += std::exchange(bucket, place);
        for (const KeyedRow& row : rows)
            next[count[row.key >> (8 * byte) & 0xFF]++] = row;
        rows.swap(next);
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        order[i] = rows[i].row;
    return order;
}

// The order that replaying the insertions gives, worked out directly, for
// numbers whose distinct values all lie more than the tolerance apart: then
// "equal" means identical and the placed rows stay sorted by value. A row goes
// after the rows of its value, except when its value was at that moment the
// smallest placed but not the largest: then it goes in front of them. So each
// value's rows read: those placed in front, latest first, then the others in
// their former order. Nothing when some values lie too close together (or are
// no finite numbers) for that to hold.
std::optional<std::vector<size_t>> orderOfSeparateValues(const std::vector<double>& values) {
    for (double value : values) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    // The rows as each value's rows must read, ready for a sort by value that
    // keeps equal values in this order: those placed in front, latest first,
    // then the others in arrival order.
    std::vector<size_t> inFront;
    std::vector<KeyedRow> rows;
    rows.reserve(values.size());
    double smallest = 0;
    double largest = 0;
    for (size_t row = 0; row < values.size(); ++row) {
        const double value = values[row];
        if (row > 0 && value < largest && value <= smallest)
            inFront.push_back(row);
        else
            rows.push_back({orderedKey(value), row});
        smallest = row == 0 ? value : std::min(smallest, value);
        largest = row == 0 ? value : std::max(largest, value);
    }
    std::vector<KeyedRow> front;
    front.reserve(inFront.size());
    for (auto row = inFront.rbegin(); row != inFront.rend(); ++row)
        front.push_back({orderedKey(values[*row]), *row});
    rows.insert(rows.begin(), front.begin(), front.end());
    std::vector<size_t> order = stableOrderByKey(std::move(rows));
    for (size_t i = 1; i < order.size(); ++i) {
        const double value = values[order[i]];
        const double before = values[order[i - 1]];
        if (value != before && compareValues(value, before) == 0)
            return std::nullopt;
    }
    return order;
}

std::vector<size_t> logicalOrder(const std::vector<std::string>& keys) {
    static const std::string falseWord = utf8ToLocal("假");
    std::vector<size_t> order;
    order.reserve(keys.size());
    for (size_t row = keys.size(); row-- > 0;) {
        if (keys[row] != falseWord)
            order.push_back(row);
    }
    for (size_t row = 0; row < keys.size(); ++row) {
        if (keys[row] == falseWord)
            order.push_back(row);
    }
    return order;
}

// The ascending order of rows whose keys are numbers.
std::vector<size_t> numberOrder(const std::vector<double>& values) {
    if (std::optional<std::vector<size_t>> direct = orderOfSeparateValues(values))
        return std::move(*direct);
    RowSequence sequence;
    for (size_t row = 0; row < values.size(); ++row) {
        size_t place = insertionPlace(sequence.size(), false, [&](size_t i) {
            return compareValues(values[row], values[sequence.at(i)]);
        });
        sequence.insert(place - 1, row);
    }
    return sequence.rows();
}

} // namespace

int compareCellTexts(const std::vector<std::string>& keys, std::string_view key, int type,
                     bool caseSensitive) {
    type = knownType(type);
    size_t place;
    if (isNumeric(type)) {
        double value = keyValue(key, type);
        place = insertionPlace(keys.size(), false, [&](size_t i) {
            return compareValues(value, keyValue(keys[i], type));
        });
    } else if (caseSensitive) {
        place =
            insertionPlace(keys.size(), true, [&](size_t i) { return compareTexts(key, keys[i]); });
    } else {
        std::string folded = lowerAsciiLetters(key);
        place = insertionPlace(keys.size(), true, [&](size_t i) {
            return compareTexts(folded, lowerAsciiLetters(keys[i]));
        });
    }
    return static_cast<int>(place);
}

std::vector<size_t> sortedNumberOrder(const std::vector<double>& values, bool ascending) {
    std::vector<size_t> order = numberOrder(values);
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

std::vector<size_t> sortedRowOrder(const std::vector<std::string>& keys, int type,
                                   bool caseSensitive, bool ascending) {
    type = knownType(type);
    std::vector<size_t> order;
    if (type == SortLogical) {
        order = logicalOrder(keys);
    } else if (isNumeric(type)) {
        std::vector<double> values(keys.size());
        for (size_t row = 0; row < keys.size(); ++row)
            values[row] = keyValue(keys[row], type);
        order = numberOrder(values);
    } else {
        std::vector<std::string> folded;
        if (!caseSensitive) {
            folded.reserve(keys.size());
            for (const std::string& key : keys)
                folded.push_back(lowerAsciiLetters(key));
        }
        const std::vector<std::string>& texts = caseSensitive ? keys : folded;
        RowSequence sequence;
        for (size_t row = 0; row < texts.size(); ++row) {
            size_t place = insertionPlace(sequence.size(), true, [&](size_t i) {
                return compareTexts(texts[row], texts[sequence.at(i)]);
            });
            sequence.insert(place - 1, row);
        }
        order = sequence.rows();
    }
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}
