/*
 * Reads numbers and date-times out of free text, giving 0 on any failure rather than an error.
 * textToNumber scans a decimal prefix by hand and hands just that span to std::from_chars, while
 * decimalDigits and textToInteger take a fast path for plain digit strings. textToDateSerial walks
 * the text with a DateTimeReader: it first tries a bare time on a copy, then a date with an
 * optional time. It checks the date against the Gregorian calendar and counts days from
 * 1899-12-30, with the seconds of the day as the fraction.
 */
#include "text/numbers.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "text/encoding.h"
#include "text/support.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Gives 0 when `at` is at or past the end or not on a digit, so callers can add the result to a
// position unchecked.
size_t digitRun(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// Reads a date-time from left to right; any step that does not find what it
// expects makes the whole text invalid.
class DateTimeReader {
public:
    explicit DateTimeReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    // A digit run longer than maxDigits fails instead of being split, so "2026" is never read as
    // hour 20. On failure the position stays where it was.
    bool number(int& value, size_t maxDigits) {
        size_t run = digitRun(text_, at_);
        if (run == 0 || run > maxDigits)
            return false;
        value = 0;
        for (size_t i = 0; i < run; ++i)
            value = value * 10 + (text_[at_ + i] - '0');
        at_ += run;
        return true;
    }

    // Takes the first of the given separators that stands next; returns its
    // index, or -1 when none does.
    int separator(std::initializer_list<std::string_view> choices) {
        // Choices are tried in the given order, and on no match the position is unchanged.
        int index = 0;
        for (std::string_view choice : choices) {
            if (text_.substr(at_).starts_with(choice)) {
                at_ += choice.size();
                return index;
            }
            ++index;
        }
        return -1;
    }

    bool peekDigit() const { return at_ < text_.size() && isDigit(text_[at_]); }

private:
    std::string_view text_;
    size_t at_ = 0;
};

struct Words {
    // The marks of the third date form and of the mark-style time, converted through utf8ToLocal
    // and compared as raw bytes by separator().
    std::string year = utf8ToLocal("年");
    std::string month = utf8ToLocal("月");
    std::string day = utf8ToLocal("日");
    std::string hour = utf8ToLocal("时");
    std::string minute = utf8ToLocal("分");
    std::string second = utf8ToLocal("秒");
};

const Words& words() {
    // Built once, on first use, even if several threads call this at the same time.
    static const Words w;
    return w;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12, since it indexes the table directly.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t year, int month, int day) {
    // Counts years from March, so January and February fall at the end of the previous year and
    // the leap day is the last day of its year.
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Traced for 1970-01-01: year becomes 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra
    // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

// Reads "10:20", "10:20:30" or "10时20分30秒" into seconds of the day.
bool readTime(DateTimeReader& reader, int& seconds) {
    const Words& w = words();
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!reader.number(hour, 2))
        return false;
    // The separator after the hour fixes the style for the rest: 0 for the colon, 1 for the hour
    // mark.
    int style = reader.separator({":", w.hour});
    if (style < 0 || !reader.number(minute, 2))
        return false;
    if (style == 0) {
        // Seconds are optional in the colon style, but a second colon must be followed by digits:
        // "10:20:" fails.
        if (reader.separator({":"}) == 0 && !reader.number(second, 2))
            return false;
    } else {
        // The minute mark is optional, and seconds are read only when digits follow it; they then
        // need their mark, so "10时20分30" fails while "10时20分" and "10时20" pass.
        if (reader.separator({w.minute}) == 0 && reader.peekDigit()) {
            if (!reader.number(second, 2) || reader.separator({w.second}) != 0)
                return false;
        }
    }
    // "24:00" and "10:60" fail here; 23:59:59 gives 86399 seconds.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    seconds = hour * 3600 + minute * 60 + second;
    return true;
}

} // namespace

double textToNumber(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t whole = digitRun(text, at);
    at += whole;
    size_t fraction = 0;
    // The point is consumed only when a digit stands on either side of it, so "." and "-." give 0
    // while "5." and ".5" are numbers.
    if (at < text.size() && text[at] == '.') {
        fraction = digitRun(text, at + 1);
        if (whole + fraction > 0)
            at += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0;
    // An exponent counts only with at least one digit: "12e" stops before the 'e' and gives 12,
    // while "1e3kg" gives 1000.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        size_t digits = digitRun(text, exponent);
        if (digits > 0)
            at = exponent + digits;
    }
    std::string_view number = text.substr(start, at - start);
    // std::from_chars does not accept a leading '+'; a '-' is left for it to read.
    if (number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number beyond what a double holds counts as no number.
    if (result.ec == std::errc::result_out_of_range)
        return 0;
    return value;
}

std::optional<int64_t> decimalDigits(std::string_view text, size_t maxDigits) {
    // At most 18 digits keeps the value below the int64_t limit, so the loop below cannot
    // overflow; an empty text gives no result.
    if (text.empty() || text.size() > maxDigits || text.size() > 18)
        return std::nullopt;
    if constexpr (std::endian::native == std::endian::little) {
        // Up to eight digits, the common money figure, as one word: behind
        // as many '0's as make eight, checked and combined all at once.
        if (text.size() <= 8) {
            uint64_t word = 0x3030303030303030u;
            // The text fills the last bytes of the word behind the '0' padding: "42" makes the
            // word read "00000042", which the steps below turn into 42.
            std::memcpy(reinterpret_cast<char*>(&word) + (8 - text.size()), text.data(),
                        text.size());
            // Every byte 0x30 to 0x3F, then none above 0x39.
            constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
            if ((word & kHigh) != 0x3030303030303030u ||
                ((word + 0x0606060606060606u) & kHigh) != 0x3030303030303030u)
                return std::nullopt;
            // Pairs, then fours, then all eight, the first byte the highest digit.
            word = (word & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
            word = (word & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
            return static_cast<int64_t>((word & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32);
        }
    }
    // Also the path for 9 to 18 digits and on big-endian machines: any sign, blank or point gives
    // no result.
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int64_t textToInteger(std::string_view text) {
    // The common case, a plain count of up to 15 digits, is a whole number a
    // double holds exactly: read directly, it comes out the same.
    if (const std::optional<int64_t> whole = decimalDigits(text, 15))
        return *whole;
    return truncateToInteger(textToNumber(text));
}

double textToDateSerial(std::string_view text) {
    const Words& w = words();
    DateTimeReader reader(text);
    reader.skipBlanks();
    int year = 0;
    int month = 0;
    int day = 0;
    int seconds = 0;

    // The time-only attempt runs on a copy, so `reader` still stands at the start for the date.
    // "2026-12-12" fails on the copy because its first digit run is longer than two.
    DateTimeReader timeOnly = reader;
    if (readTime(timeOnly, seconds)) {
        timeOnly.skipBlanks();
        if (timeOnly.atEnd())
            return seconds / 86400.0;
    }

    if (!reader.number(year, 4))
        return 0;
    // The style is 0 for '-', 1 for '/' and 2 for the year mark, and the month must be followed by
    // the matching separator, so "2026-12/12" gives 0.
    int style = reader.separator({"-", "/", w.year});
    if (style < 0 || !reader.number(month, 2))
        return 0;
    std::string_view monthMark = style == 0 ? "-" : style == 1 ? "/" : std::string_view(w.month);
    if (reader.separator({monthMark}) != 0 || !reader.number(day, 2))
        return 0;
    // In the mark style the day mark is optional.
    if (style == 2)
        reader.separator({w.day});
    // The month is range-checked before daysInMonth relies on it; "2023-02-29" gives 0 while
    // "2024-02-29" passes.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return 0;
    reader.skipBlanks();
    if (!reader.atEnd()) {
        if (!readTime(reader, seconds))
            return 0;
        reader.skipBlanks();
        if (!reader.atEnd())
            return 0;
    }
    // Day 0 is 1899-12-30, so "1900-01-01 12:00" gives 2 + 0.5 = 2.5.
    int64_t days = daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + seconds / 86400.0;
}
