#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Helpers that cut values out of the game's mark-up and shape numbers and
// durations for display. Texts are GBK bytes; lengths count bytes.

// Position of the first occurrence of marker in text (exact bytes), or
// std::string_view::npos. An empty marker is found at 0.
size_t findMarker(std::string_view text, std::string_view marker);

// The values of several attributes of one record in one pass over it: each
// values[k] is what textBetweenView(record, names[k] + "=\"", "\"") cuts (a
// view into record; empty when the attribute is missing). Every such marker
// ends in =", so the first occurrence of each lies at the first =" that its
// name ends before. names and values must have the same length.
void attributeValues(std::string_view record, std::span<const std::string_view> names,
                     std::span<std::string_view> values);

// The same for names read from many records (a friend list's 100,000): what
// finding them needs is worked out once. Keeps the list of names, which must
// outlive it; at most the first 64 names are read.
class AttributeNames {
public:
    static constexpr std::size_t kMaxNames = 64;

    explicit AttributeNames(std::span<const std::string_view> names);

    // values[k] for names[k], as attributeValues gives them; values beyond
    // the names are left empty.
    void read(std::string_view record, std::span<std::string_view> values) const;

private:
    // Whether names[k] ends in record right before position end.
    bool endsBefore(std::string_view record, std::size_t end, std::size_t k) const;
    // The values of the first count names when the record's first count
    // attributes are those names in their order, plainly written (see
    // inOrder_); false, with values to be read the general way, otherwise.
    bool readInOrder(std::string_view record, std::span<std::string_view> values,
                     std::size_t count) const;

    std::span<const std::string_view> names_;
    // No name is empty or ends another one: then the name ending right before
    // an attribute's =" is the only name that ends there, and a record whose
    // attributes come in the names' order can be read quote by quote.
    bool inOrder_ = false;
    // Each name's last letter, eight to a word; the empty names as bits.
    uint64_t lastLetters_[kMaxNames / 8] = {};
    uint64_t empty_ = 0;
    // For a name of one to eight letters: its letters as the last bytes of
    // the eight read from the record (tails_), and which bytes those are (0
    // for longer names, compared letter by letter).
    uint64_t tails_[kMaxNames] = {};
    uint64_t tailMasks_[kMaxNames] = {};
};

// The text between the first occurrence of start and the next occurrence of
// end after it (both exact, letter case included). Empty when either marker is
// missing. For an attribute, start is the name followed by =" and end is ".
std::string textBetween(std::string_view text, std::string_view start, std::string_view end);

// The same without a copy: a view into text, valid as long as text is.
std::string_view textBetweenView(std::string_view text, std::string_view start,
                                 std::string_view end);

// Inserts the ten-thousand sign 万 before the last four bytes of a text longer
// than four bytes (123456 becomes 12万3456); shorter texts stay as they are.
// A leading minus sign does not count (-12345 becomes -1万2345, -1234 stays).
// The caller's text receives the result, which is also returned.
std::string markTenThousands(std::string& text);

// The parts of a text between its separators, as views into it: "a|b" gives
// a and b, "2|4|" gives 2, 4 and an empty last part. Nothing for an empty
// text.
std::vector<std::string_view> splitText(std::string_view text, char separator);

// A minute count as hours and minutes, each at least two digits:
// 125 gives 02小时05分钟, 6000 gives 100小时00分钟. A negative count shows as
// 00小时00分钟.
std::string formatHoursMinutes(int64_t minutes);
