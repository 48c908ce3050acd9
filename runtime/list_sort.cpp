/*
 * Sorts a list view by one column and keeps the selected row selected across the sort. It tags
 * that row through its attached value, because the model reset done by the reorder clears the
 * view's selection. The time is measured from entry, and the early returns report it as well.
 */
#include "runtime/list_sort.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "runtime/list_view.h"
#include "text/sorting.h"
#include "text/support.h"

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
    // Reading rows() turns a row source into the list's own rows; the column is in range and every
    // row has one cell per column, so this index is valid.
    for (const ListRow& row : rows)
        keys.emplace_back(trimSpaces(row.cells[static_cast<size_t>(column)], " \t\r\n"));
    if (!list.reorderRows(sortedRowOrder(keys, type, caseSensitive, ascending)))
        return elapsed();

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
