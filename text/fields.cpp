#include "text/fields.h"

#include <algorithm>
#include <cstring>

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

void attributeValues(std::string_view record, std::span<const std::string_view> names,
                     std::span<std::string_view> values) {
    // One bit per name still looked for; a record is read for at most 64.
    const size_t count = std::min<size_t>({names.size(), values.size(), 64});
    std::fill(values.begin(), values.end(), std::string_view());
    uint64_t missing = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    for (size_t equals = record.find("=\""); missing != 0 && equals != std::string_view::npos;
         equals = record.find("=\"", equals + 1)) {
        const std::string_view before = record.substr(0, equals);
        for (size_t k = 0; k < count; ++k) {
            const uint64_t bit = uint64_t{1} << k;
            // The last letter first: most names differ there, and the whole
            // comparison is a call of its own.
            const std::string_view name = names[k];
            if ((missing & bit) == 0 ||
                (!name.empty() && (before.empty() || before.back() != name.back())) ||
                !before.ends_with(name))
                continue;
            missing &= ~bit;
            const size_t start = equals + 2;
            const size_t end = record.find('"', start);
            if (end != std::string_view::npos)
                values[k] = record.substr(start, end - start);
        }
    }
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
