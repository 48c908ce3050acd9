#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The ordering of list-view rows by one column's texts. The key type says how
// a cell text is compared; any value other than these four counts as text.
enum SortKeyType : int {
    SortNumber = 0,   // textToNumber: leading number, 0 for none
    SortText = 1,     // bytes; ASCII letters folded unless case-sensitive
    SortDateTime = 2, // textToDateSerial
    SortLogical = 3,  // "假" (false) or anything else
};

// The 1-based place at which key goes into keys, which are in ascending order,
// found by halving the interval. Numbers and date-times within 1e-7 of each
// other count as equal; an equal key goes after the run of equal keys, except
// that a key equal to the first goes in front of it. For texts the search
// stops at the first equal key it meets and places the new key after it.
int compareCellTexts(const std::vector<std::string>& keys, std::string_view key, int type,
                     bool caseSensitive);

// The new order of rows whose key texts (already trimmed) are given in row
// order, as former row indices. Ascending builds the order by inserting each
// row at the place compareCellTexts gives; for logical keys every row that is
// not "假" goes in front of the rows placed so far and the "假" rows follow in
// their former order. Descending is the exact reverse of ascending, ties
// included.
std::vector<size_t> sortedRowOrder(const std::vector<std::string>& keys, int type,
                                   bool caseSensitive = true, bool ascending = true);

// sortedRowOrder for number keys already read (textToNumber of each key):
// the same order, without reading the texts again.
std::vector<size_t> sortedNumberOrder(const std::vector<double>& values, bool ascending = true);
