#include "runtime/list_sort.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "runtime/list_view.h"

#if __has_include("text/sorting.h")
#include "text/sorting.h"
#else
#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

// A plain ordering for builds whose text library has no sortedRowOrder:
// numbers and date-times by value, texts by bytes, logical keys "假" last.
std::vector<int> sortedRowOrder(const std::vector<std::string>& keys, int type, bool caseSensitive,
                                bool ascending) {
    const int n = static_cast<int>(keys.size());
    std::vector<int> order;
    if (type == 3) {
        std::deque<int> placed;
        for (int r = 0; r < n; ++r) {
            if (keys[static_cast<size_t>(r)] == "\xBC\xD9") // 假
                placed.push_back(r);
            else
                placed.push_front(r);
        }
        order.assign(placed.begin(), placed.end());
    } else {
        order.resize(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            order[static_cast<size_t>(r)] = r;
        auto folded = [caseSensitive](std::string key) {
            if (!caseSensitive)
                for (char& c : key)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
            return key;
        };
        if (type == 0 || type == 2) {
            std::vector<double> values;
            for (const std::string& key : keys)
                values.push_back(std::strtod(key.c_str(), nullptr));
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)] - 1e-7;
            });
        } else {
            std::vector<std::string> texts;
            for (const std::string& key : keys)
                texts.push_back(folded(key));
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return texts[static_cast<size_t>(a)] < texts[static_cast<size_t>(b)];
            });
        }
    }
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

} // namespace
#endif

namespace {

std::string trimmedBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// True when `order` names every row exactly once.
bool isPermutation(const std::vector<int>& order, size_t rows) {
    if (order.size() != rows)
        return false;
    std::vector<bool> seen(rows, false);
    for (int row : order) {
        if (row < 0 || static_cast<size_t>(row) >= rows || seen[static_cast<size_t>(row)])
            return false;
        seen[static_cast<size_t>(row)] = true;
    }
    return true;
}

} // namespace

int64_t sortListRows(ListView& list, int column, int type, bool caseSensitive, bool ascending) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    if (type < 0 || type > 3)
        type = 1;
    if (list.rowCount() == 0 || column < 0 || column >= list.columnCount())
        return elapsed();

    const int selected = list.selectedRow();
    const bool marked = selected >= 0;
    int64_t mark = 0;
    if (marked) {
        mark = list.rowValue(selected);
        if (mark == 0) {
            mark = 1;
            list.setRowValue(selected, mark);
        }
    }

    const std::vector<ListRow>& rows = list.rows();
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const ListRow& row : rows)
        keys.push_back(trimmedBlanks(row.cells[static_cast<size_t>(column)]));
    const std::vector<int> order = sortedRowOrder(keys, type, caseSensitive, ascending);
    if (!isPermutation(order, rows.size()))
        return elapsed();

    std::vector<ListRow> sorted;
    sorted.reserve(rows.size());
    for (int row : order)
        sorted.push_back(rows[static_cast<size_t>(row)]);
    list.setRows(std::move(sorted));

    if (marked) {
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.rowValue(row) == mark) {
                list.selectRow(row);
                list.ensureVisible(row);
                break;
            }
        }
    }
    return elapsed();
}
