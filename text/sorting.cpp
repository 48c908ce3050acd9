#include "text/sorting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Lower-cases the ASCII letters of a GBK text; the second byte of a two-byte
// character may look like a letter and is left alone.
std::string foldCase(std::string_view text) {
    std::string folded(text);
    for (size_t i = 0; i < folded.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(folded[i]);
        if (b >= 0x81 && b <= 0xFE)
            ++i;
        else if (b >= 'A' && b <= 'Z')
            folded[i] = static_cast<char>(b - 'A' + 'a');
    }
    return folded;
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

// A sequence of row indices with insertion and lookup by place in logarithmic
// time (a treap keyed by place), so that replaying the insertions of a list of
// 99999 friends stays fast. The halving search above does not always land
// where a plain sort would put near-equal keys, so the insertions are replayed
// rather than replaced by a sort.
class RowSequence {
public:
    explicit RowSequence(size_t capacity) { nodes_.reserve(capacity); }

    size_t size() const { return sizeOf(root_); }

    size_t at(size_t place) const {
        int32_t node = root_;
        for (;;) {
            const Node& n = nodes_[node];
            size_t left = sizeOf(n.left);
            if (place < left) {
                node = n.left;
            } else if (place == left) {
                return n.row;
            } else {
                place -= left + 1;
                node = n.right;
            }
        }
    }

    void insert(size_t place, size_t row) {
        nodes_.push_back({row, nextPriority(), 1, kNone, kNone});
        int32_t node = static_cast<int32_t>(nodes_.size() - 1);
        auto [left, right] = split(root_, place);
        root_ = merge(merge(left, node), right);
    }

    std::vector<size_t> rows() const {
        std::vector<size_t> out;
        out.reserve(nodes_.size());
        std::vector<int32_t> stack;
        int32_t node = root_;
        while (node != kNone || !stack.empty()) {
            while (node != kNone) {
                stack.push_back(node);
                node = nodes_[node].left;
            }
            node = stack.back();
            stack.pop_back();
            out.push_back(nodes_[node].row);
            node = nodes_[node].right;
        }
        return out;
    }

private:
    static constexpr int32_t kNone = -1;

    struct Node {
        size_t row;
        uint32_t priority;
        uint32_t size;
        int32_t left;
        int32_t right;
    };

    uint32_t sizeOf(int32_t node) const { return node == kNone ? 0 : nodes_[node].size; }

    void update(int32_t node) {
        Node& n = nodes_[node];
        n.size = 1 + sizeOf(n.left) + sizeOf(n.right);
    }

    uint32_t nextPriority() {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return seed_;
    }

    // Splits off the first `place` rows of the subtree.
    std::pair<int32_t, int32_t> split(int32_t node, size_t place) {
        if (node == kNone)
            return {kNone, kNone};
        size_t left = sizeOf(nodes_[node].left);
        if (place <= left) {
            auto [a, b] = split(nodes_[node].left, place);
            nodes_[node].left = b;
            update(node);
            return {a, node};
        }
        auto [a, b] = split(nodes_[node].right, place - left - 1);
        nodes_[node].right = a;
        update(node);
        return {node, b};
    }

    int32_t merge(int32_t a, int32_t b) {
        if (a == kNone)
            return b;
        if (b == kNone)
            return a;
        if (nodes_[a].priority > nodes_[b].priority) {
            nodes_[a].right = merge(nodes_[a].right, b);
            update(a);
            return a;
        }
        nodes_[b].left = merge(a, nodes_[b].left);
        update(b);
        return b;
    }

    std::vector<Node> nodes_;
    int32_t root_ = kNone;
    uint32_t seed_ = 2463534242u;
};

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
        std::string folded = foldCase(key);
        place = insertionPlace(keys.size(), true,
                               [&](size_t i) { return compareTexts(folded, foldCase(keys[i])); });
    }
    return static_cast<int>(place);
}

std::vector<size_t> sortedRowOrder(const std::vector<std::string>& keys, int type,
                                   bool caseSensitive, bool ascending) {
    type = knownType(type);
    std::vector<size_t> order;
    if (type == SortLogical) {
        order = logicalOrder(keys);
    } else {
        RowSequence sequence(keys.size());
        if (isNumeric(type)) {
            std::vector<double> values(keys.size());
            for (size_t row = 0; row < keys.size(); ++row)
                values[row] = keyValue(keys[row], type);
            for (size_t row = 0; row < keys.size(); ++row) {
                size_t place = insertionPlace(sequence.size(), false, [&](size_t i) {
                    return compareValues(values[row], values[sequence.at(i)]);
                });
                sequence.insert(place - 1, row);
            }
        } else {
            std::vector<std::string> folded;
            if (!caseSensitive) {
                folded.reserve(keys.size());
                for (const std::string& key : keys)
                    folded.push_back(foldCase(key));
            }
            const std::vector<std::string>& texts = caseSensitive ? keys : folded;
            for (size_t row = 0; row < texts.size(); ++row) {
                size_t place = insertionPlace(sequence.size(), true, [&](size_t i) {
                    return compareTexts(texts[row], texts[sequence.at(i)]);
                });
                sequence.insert(place - 1, row);
            }
        }
        order = sequence.rows();
    }
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}
