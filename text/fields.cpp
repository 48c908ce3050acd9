#include "text/fields.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/encoding.h"

namespace {

const std::string& tenThousandSign() {
    static const std::string sign = utf8ToLocal("万");
    return sign;
}

const std::string& hoursWord() {
    static const std::string word = utf8ToLocal("小时");
    return word;
}

const std::string& minutesWord() {
    static const std::string word = utf8ToLocal("分钟");
    return word;
}

void appendTwoDigits(int64_t value, std::string& out) {
    if (value <= 9)
        out.push_back('0');
    out.append(std::to_string(value));
}

} // namespace

// Markers are a few bytes long and their first letter recurs often in
// mark-up, so candidates are checked inline instead of through a library call
// each.
size_t findMarker(std::string_view text, std::string_view marker) {
    size_t size = marker.size();
    if (size == 0)
        return 0;
    if (size > text.size())
        return std::string_view::npos;
    const char* begin = text.data();
    const char* last = begin + (text.size() - size);
    const char* m = marker.data();
    for (const char* p = begin; p <= last; ++p) {
        p = static_cast<const char*>(std::memchr(p, m[0], static_cast<size_t>(last - p) + 1));
        if (!p)
            break;
        size_t i = 1;
        while (i < size && p[i] == m[i])
            ++i;
        if (i == size)
            return static_cast<size_t>(p - begin);
    }
    return std::string_view::npos;
}

std::string_view textBetweenView(std::string_view text, std::string_view start,
                                 std::string_view end) {
    size_t p = findMarker(text, start);
    if (p == std::string_view::npos)
        return {};
    std::string_view rest = text.substr(p + start.size());
    size_t q = findMarker(rest, end);
    if (q == std::string_view::npos)
        return {};
    return rest.substr(0, q);
}

namespace {

// The positions of "=\"" in a text (kQuotesOnly false), values included, or
// of every double quote (kQuotesOnly true), in order. Sixteen positions are
// looked at a time where the processor can: a friend list's records are read
// for some nine attributes each, which lie only a few bytes apart, and a
// library search per attribute costs more than the search.
template <bool kQuotesOnly> class Marks {
public:
    explicit Marks(std::string_view text) : bytes_(text.data()), size_(text.size()) {}

    // The next marker's position; npos after the last.
    size_t next() {
        for (;;) {
            if (found_ != 0) {
                const size_t at = block_ + static_cast<size_t>(std::countr_zero(found_));
                found_ &= found_ - 1;
                return at;
            }
#if defined(__SSE2__)
            // A block of 16 positions of markers reads the byte after it too.
            if (ahead_ + (kQuotesOnly ? 16 : 17) <= size_) {
                block_ = ahead_;
                ahead_ += 16;
                const auto* at = reinterpret_cast<const __m128i*>(bytes_ + block_);
                const __m128i here = _mm_loadu_si128(at);
                const __m128i quotes = _mm_set1_epi8('"');
                if constexpr (kQuotesOnly) {
                    found_ = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, quotes)));
                } else {
                    const __m128i next =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + block_ + 1));
                    found_ = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
                        _mm_cmpeq_epi8(here, _mm_set1_epi8('=')), _mm_cmpeq_epi8(next, quotes))));
                }
                continue;
            }
#endif
            for (; ahead_ + (kQuotesOnly ? 0 : 1) < size_; ++ahead_) {
                if (kQuotesOnly ? bytes_[ahead_] == '"'
                                : bytes_[ahead_] == '=' && bytes_[ahead_ + 1] == '"')
                    return ahead_++;
            }
            return std::string_view::npos;
        }
    }

private:
    const char* bytes_;
    size_t size_;
    size_t block_ = 0;   // where the markers in found_ count from
    unsigned found_ = 0; // one bit per marker of the block not yet returned
    size_t ahead_ = 0;   // the first position not yet looked at
};

// Bit k set for every byte k of word that equals letter's repeated word
// (byte 0 lowest), and possibly for bytes above such a byte: a quick filter
// whose every hit is checked.
unsigned lettersIn(uint64_t word, uint64_t letters) {
    constexpr uint64_t kLow = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const uint64_t x = word ^ letters;
    const uint64_t zero = (x - kLow) & ~x & kHigh;
    // The eight high bits gathered into one byte.
    return static_cast<unsigned>(((zero >> 7) * 0x0102040810204080u) >> 56);
}

// The first double quote of text at or after from (at most its size); npos
// when there is none.
size_t quoteFrom(std::string_view text, size_t from) {
    const size_t at = Marks<true>(text.substr(from)).next();
    return at == std::string_view::npos ? at : from + at;
}

// Eight bytes from `at` as one word, in memory order.
uint64_t wordAt(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

AttributeNames::AttributeNames(std::span<const std::string_view> names)
    : names_(names.first(std::min<size_t>(names.size(), kMaxNames))) {
    bool related = false;
    for (size_t k = 0; k < names_.size(); ++k) {
        const std::string_view name = names_[k];
        if (name.empty()) {
            empty_ |= uint64_t{1} << k;
            continue;
        }
        for (size_t other = 0; other < k; ++other)
            related = related || name.ends_with(names_[other]) || names_[other].ends_with(name);
        lastLetters_[k / 8] |= uint64_t{static_cast<unsigned char>(name.back())} << (8 * (k % 8));
        // A name of up to eight letters is compared as one word: the eight
        // bytes that end where it must end, masked to its length.
        if (name.size() <= 8) {
            char tail[8] = {};
            char mask[8] = {};
            std::memcpy(tail + 8 - name.size(), name.data(), name.size());
            std::memset(mask + 8 - name.size(), 0xFF, name.size());
            tails_[k] = wordAt(tail);
            tailMasks_[k] = wordAt(mask);
        }
    }
    inOrder_ = !related && empty_ == 0;
}

// Inlined: a friend list's load asks it some 700,000 times.
[[gnu::always_inline]] inline bool AttributeNames::endsBefore(std::string_view record, size_t end,
                                                              size_t k) const {
    const std::string_view name = names_[k];
    if (name.size() > end)
        return false;
    if (tailMasks_[k] != 0 && end >= 8)
        return (wordAt(record.data() + end - 8) & tailMasks_[k]) == tails_[k];
    return record.substr(end - name.size(), name.size()) == name;
}

bool AttributeNames::readInOrder(std::string_view record, std::span<std::string_view> values,
                                 size_t count) const {
    // Every double quote up to the last value read is one that opens value k
    // right after the =" that names[k] ends before, or one that closes it and
    // follows no "=". Then those =" are the record's first markers, each
    // ending its own name and no other, so each name's first marker is the
    // one before its value, as the general reading would find.
    Marks<true> quotes(record);
    for (size_t k = 0; k < count; ++k) {
        const size_t open = quotes.next();
        if (open == std::string_view::npos || open == 0 || record[open - 1] != '=' ||
            !endsBefore(record, open - 1, k))
            return false;
        const size_t close = quotes.next();
        if (close == std::string_view::npos || record[close - 1] == '=')
            return false;
        values[k] = record.substr(open + 1, close - open - 1);
    }
    return true;
}

void AttributeNames::read(std::string_view record, std::span<std::string_view> values) const {
    const size_t count = std::min(names_.size(), values.size());
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(count), values.end(),
              std::string_view());
    if (count == 0 || (inOrder_ && readInOrder(record, values, count)))
        return;
    std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count),
              std::string_view());
    // One bit per name still looked for.
    uint64_t missing = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    const size_t words = (count + 7) / 8;
    Marks<false> markers(record);
    for (size_t equals = markers.next(); missing != 0 && equals != std::string_view::npos;
         equals = markers.next()) {
        // The names' last letters first: most markers end no name still
        // looked for, which is seen without reading the names. An empty name
        // ends every text.
        uint64_t candidates = empty_;
        if (equals > 0) {
            const uint64_t letter =
                uint64_t{static_cast<unsigned char>(record[equals - 1])} * 0x0101010101010101u;
            for (size_t w = 0; w < words; ++w)
                candidates |= uint64_t{lettersIn(lastLetters_[w], letter)} << (8 * w);
        }
        for (candidates &= missing; candidates != 0; candidates &= candidates - 1) {
            const size_t k = static_cast<size_t>(std::countr_zero(candidates));
            if (!endsBefore(record, equals, k))
                continue;
            missing &= ~(uint64_t{1} << k);
            const size_t start = equals + 2;
            const size_t end = quoteFrom(record, start);
            if (end != std::string_view::npos)
                values[k] = record.substr(start, end - start);
        }
    }
}

void attributeValues(std::string_view record, std::span<const std::string_view> names,
                     std::span<std::string_view> values) {
    AttributeNames(names).read(record, values);
}

std::string textBetween(std::string_view text, std::string_view start, std::string_view end) {
    return std::string(textBetweenView(text, start, end));
}

std::string markTenThousands(std::string& text) {
    // A minus sign is no digit: "-1234" stays, where "-万1234" would misread.
    size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() > 4 + sign)
        text.insert(text.size() - 4, tenThousandSign());
    return text;
}

std::string formatHoursMinutes(int64_t minutes) {
    // A car cannot have stood for less than nothing; a negative count from a
    // reply would otherwise show as "0-5".
    if (minutes < 0)
        minutes = 0;
    std::string out;
    appendTwoDigits(minutes / 60, out);
    out.append(hoursWord());
    appendTwoDigits(minutes % 60, out);
    out.append(minutesWord());
    return out;
}

std::vector<std::string_view> splitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    if (text.empty())
        return parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}
