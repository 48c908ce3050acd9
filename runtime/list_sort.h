#pragma once

#include <cstdint>

class ListView;

// Sorts a list view's rows by one column's texts (key type: 0 number, 1 text,
// 2 date-time, 3 logical; any other counts as 1). Keys are the cells' texts
// without leading and trailing blanks. Every row keeps its texts, attached
// value and icon. A selected row is marked by its attached value (a value of
// 0 becomes 1 first); afterwards the first row carrying the mark is selected
// and scrolled into view. Returns the elapsed milliseconds.
int64_t sortListRows(ListView& list, int column, int type, bool caseSensitive = true,
                     bool ascending = true);
