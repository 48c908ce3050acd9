#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/challenge.h"
#include "game/reply.h"
#include "net/read_ahead.h"

// Requests to the game server: a GET of a page (path with its query) or a
// form POST, each answered with the converted reply; empty when the request
// failed. The POSTs are the game's commands: each keeps the gap of
// commandPacer() (game/command_pacer.h) after the one before.
GameReply getGamePage(std::string_view path);
// The same, received into the buffer of room (see HttpRequestOptions::bodyRoom),
// for a page of megabytes read again and again.
GameReply getGamePage(std::string_view path, std::string& room);
GameReply postGameForm(std::string_view path, const std::string& body);

// Whether a command has gone out and its reply is still awaited (the
// window runs meanwhile): a run that ends then could leave a command the
// game applied without its record.
bool commandUnderWay();

// A sender of form bodies to one path, for sendAnsweringChallenges.
SendBody gameFormSender(std::string path);

// How many page requests a walk over the friends keeps under way at once
// (the setting scan-parallel; 1 reads one page at a time). At least 1.
int pagesInFlight();
void setPagesInFlight(int count);

// The game pages of a walk over positions 0 .. end-1 (friends in table order,
// rows of a list), read pagesInFlight() ahead: see net/read_ahead.h.
// pathAt(position) names the page a position needs, "" for none.
class GamePagesAhead {
public:
    GamePagesAhead(size_t end, const std::function<std::string(size_t)>& pathAt);
    // The page at path for the position; positions in increasing order.
    GameReply take(size_t position, std::string_view path);

private:
    HttpReadAhead pages_;
    uint64_t signIn_; // the sign-in the pages are read under
};
