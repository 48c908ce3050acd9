// The list sort order over cell texts as replies fill them. The first byte
// gives the key type (its low three bits, so that types beyond the four known
// ones count as text) and, in bit 3, case-blind comparison; the rest is one
// key per line.
//
// The order must be a permutation of the rows, descending must mirror
// ascending, and for every type but the logical one ascending must be what
// inserting each row at compareCellTexts' place gives, which is how the order
// is defined; the number keys' shortcut for well-separated values is held to
// that replay too.
#include "text/sorting.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/check.h"
#include "text/numbers.h"

namespace {

bool isPermutation(const std::vector<size_t>& order, size_t rows) {
    if (order.size() != rows)
        return false;
    std::vector<bool> seen(rows, false);
    for (size_t row : order) {
        if (row >= rows || seen[row])
            return false;
        seen[row] = true;
    }
    return true;
}

std::vector<size_t> insertionOrder(const std::vector<std::string>& keys, int type,
                                   bool caseSensitive) {
    std::vector<std::string> placedKeys;
    std::vector<size_t> order;
    for (size_t row = 0; row < keys.size(); ++row) {
        const int place = compareCellTexts(placedKeys, keys[row], type, caseSensitive);
        FUZZ_CHECK(place >= 1 && static_cast<size_t>(place) <= placedKeys.size() + 1);
        placedKeys.insert(placedKeys.begin() + (place - 1), keys[row]);
        order.insert(order.begin() + (place - 1), row);
    }
    return order;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int type = data[0] & 7;
    const bool caseSensitive = (data[0] & 8) == 0;
    std::vector<std::string> keys;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        keys.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    const std::vector<size_t> ascending = sortedRowOrder(keys, type, caseSensitive, true);
    std::vector<size_t> descending = sortedRowOrder(keys, type, caseSensitive, false);
    FUZZ_CHECK(isPermutation(ascending, keys.size()));
    std::reverse(descending.begin(), descending.end());
    FUZZ_CHECK(descending == ascending);

    if (type != SortLogical)
        FUZZ_CHECK(ascending == insertionOrder(keys, type, caseSensitive));
    if (type == SortNumber) {
        std::vector<double> values;
        for (const std::string& key : keys)
            values.push_back(textToNumber(key));
        FUZZ_CHECK(sortedNumberOrder(values) == ascending);
    }
    return 0;
}
