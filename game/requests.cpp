#include "game/requests.h"

#include <algorithm>

#include "game/command_pacer.h"
#include "game/services.h"
#include "game/session_expiry.h"
#include "net/http.h"

namespace {

// Four requests under way hide most of a network's round trips without
// crowding the game server.
int& pagesInFlightSetting() {
    static int count = 4;
    return count;
}

// Commands sent whose replies have not come back yet.
int commandsUnderWay = 0;

// Every game reply passes here on arrival: the game may have ended the
// sign-in its request was sent under.
GameReply arrived(std::string body, uint64_t sentInSignIn) {
    GameReply reply(std::move(body));
    noticeSessionExpiry(reply, sentInSignIn);
    return reply;
}

} // namespace

GameReply getGamePage(std::string_view path) {
    const uint64_t signIn = signInNumber();
    return arrived(httpRequest(gameServerUrl(path)), signIn);
}

GameReply getGamePage(std::string_view path, std::string& room) {
    const uint64_t signIn = signInNumber();
    HttpRequestOptions options;
    options.bodyRoom = &room;
    return arrived(httpRequest(gameServerUrl(path), options), signIn);
}

GameReply postGameForm(std::string_view path, const std::string& body) {
    // Every form the game takes is a command that changes something; pages
    // are read with GETs, which are not paced.
    commandPacer().awaitTurn();
    const uint64_t signIn = signInNumber();
    ++commandsUnderWay;
    std::string answer = httpRequest(gameServerUrl(path), "POST", body);
    --commandsUnderWay;
    return arrived(std::move(answer), signIn);
}

SendBody gameFormSender(std::string path) {
    return [path = std::move(path)](const std::string& body) { return postGameForm(path, body); };
}

bool commandUnderWay() {
    return commandsUnderWay > 0;
}

int pagesInFlight() {
    return pagesInFlightSetting();
}

void setPagesInFlight(int count) {
    pagesInFlightSetting() = std::max(count, 1);
}

GamePagesAhead::GamePagesAhead(size_t end, const std::function<std::string(size_t)>& pathAt)
    : pages_(end, pagesInFlight(),
             [pathAt](size_t position) {
                 std::string path = pathAt(position);
                 return path.empty() ? path : gameServerUrl(path);
             }),
      signIn_(signInNumber()) {}

GameReply GamePagesAhead::take(size_t position, std::string_view path) {
    return arrived(pages_.take(position, gameServerUrl(path)), signIn_);
}
