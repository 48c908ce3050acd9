#include "game/news_protocol.h"

#include "game/form_body.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/records.h"

namespace {

constexpr int kMessageBytes = 50;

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

std::string buildMessageBody(std::string_view words, std::string_view account) {
    // The words and the account go as typed, except that neither can end its
    // field or add one.
    return FormBody()
        .add("type", "0")
        .addTyped("words", words)
        .add("id", "1")
        .add("note", "0")
        .addTyped("touin", account)
        .text();
}

MessageLength messageLengthTexts(std::string_view message) {
    const int used = static_cast<int>(message.size());
    return {"(" + std::to_string(used) + "/50)", utf8ToLocal("您还可以输入") +
                                                     std::to_string(kMessageBytes - used) +
                                                     utf8ToLocal("个字符")};
}
