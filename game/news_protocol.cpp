#include "game/news_protocol.h"

#include "text/fields.h"
#include "text/records.h"

namespace {

// Removes every occurrence of a literal.
void eraseAll(std::string& text, std::string_view literal) {
    for (size_t at = text.find(literal); at != std::string::npos; at = text.find(literal, at))
        text.erase(at, literal.size());
}

} // namespace

std::string newsFeedPath(NewsFeed feed) {
    return "/cgi-bin/parker_user_dynamic?type=" + std::to_string(static_cast<int>(feed));
}

std::vector<NewsEntry> newsEntriesOf(std::string_view page) {
    static const RecordPattern entryPattern("<li>.*?</li>");
    std::vector<NewsEntry> entries;
    for (std::string_view entry : entryPattern.records(page)) {
        entries.push_back(
            {cleanNewsText(textBetweenView(entry, "<p>", "</p>")),
             cleanNewsText(textBetweenView(entry, "<span class=\"time\">", "</span>"))});
    }
    return entries;
}

std::string cleanNewsText(std::string_view text) {
    static const RecordPattern tagPattern("<.*?>");
    std::string clean;
    size_t from = 0;
    for (std::string_view tag : tagPattern.records(text)) {
        const size_t at = static_cast<size_t>(tag.data() - text.data());
        clean.append(text.substr(from, at - from));
        from = at + tag.size();
    }
    clean.append(text.substr(from));
    eraseAll(clean, "{ifni}");
    eraseAll(clean, "{/if}");
    return clean;
}
