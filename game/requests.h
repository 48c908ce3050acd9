#pragma once

#include <string>
#include <string_view>

#include "game/challenge.h"
#include "game/reply.h"

// Requests to the game server: a GET of a page (path with its query) or a
// form POST, each answered with the converted reply; empty when the request
// failed.
GameReply getGamePage(std::string_view path);
GameReply postGameForm(std::string_view path, const std::string& body);

// A sender of form bodies to one path, for sendAnsweringChallenges.
SendBody gameFormSender(std::string path);
