#pragma once

#include "forms/main_window.h"
#include "game/news_protocol.h"

// The news page of the main window: the game's feeds for the player's cars
// and lot.

// Empties the feed's list and fills it from the game server; a feed that
// cannot be fetched leaves it empty.
void loadNewsFeed(MainWindow& main, NewsFeed feed);

// Entering the news page: always the cars' feed, after the progress text,
// empty lists and a one-second pause that keeps the window live.
void showCarNews(MainWindow& main);

// The news tabs changed page: the feed of the page now shown.
void showNewsPage(MainWindow& main);
