#pragma once

#include <cstdint>
#include <httplib.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "world/state.h"

namespace world {

// Small pieces every handler uses.

// Game replies are UTF-8 mark-up.
void sendMarkup(httplib::Response& res, const std::string& page);
// The same for a shared page: the reply reads it where it is, without a copy.
void sendMarkup(httplib::Response& res, std::shared_ptr<const std::string> page);

// The fields of a command's body, as parseForm reads them.
using Form = std::map<std::string, std::string>;
// A field's text; empty when the field is missing.
const std::string& formText(const Form& form, const std::string& name);
// A field as a number; nullopt when missing or not a number.
std::optional<int64_t> formNumber(const Form& form, const std::string& name);
// A query parameter as a number; nullopt when missing or not a number.
std::optional<int64_t> numberParam(const httplib::Request& req, const char* name);
// The value of one of the request's cookies, or empty.
std::string requestCookie(const httplib::Request& req, const char* name);

// A signed-in player's request as its handler sees it: the world locked and
// brought up to the present for the whole turn, the player, and for a
// command the fields of its body.
struct PlayerTurn {
    WorldState& state;
    const httplib::Request& req;
    httplib::Response& res;
    const uint32_t me;
    const Form form;
};
using TurnHandler = void (*)(PlayerTurn& turn);

// The code of a game request whose sign-in has ended (after --session-minutes
// of game time); -1001 is for a request without any session.
inline constexpr char kSessionEnded[] = "-1004";

// The handler of a page for the signed-in player. Without a valid session
// the "not signed in" or the "sign-in ended" reply goes out instead and
// `handle` does not run.
httplib::Server::Handler pageHandler(WorldState& state, TurnHandler handle);
// The same for a command posted as a form; its body is read before the
// world is locked.
httplib::Server::Handler commandHandler(WorldState& state, TurnHandler handle);

} // namespace world
