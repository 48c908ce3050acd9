#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's news feeds: where they are and what they hold. Texts are GBK.

// The two feeds of the news page.
enum class NewsFeed { cars = 1, lot = 2 };

// The feed's path on the game server.
std::string newsFeedPath(NewsFeed feed);

// One entry of a feed: what happened, and when.
struct NewsEntry {
    std::string text;
    std::string time;
};

// The entries of a feed page ("<li>" … "</li>", in order), from a page whose
// character references are already decoded; each text cleaned of mark-up.
std::vector<NewsEntry> newsEntriesOf(std::string_view page);

// A feed text without its mark-up: every "<…>" tag, "{ifni}" and "{/if}"
// removed. The words inside a link stay.
std::string cleanNewsText(std::string_view text);
