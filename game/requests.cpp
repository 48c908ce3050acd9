#include "game/requests.h"

#include "game/services.h"
#include "net/http.h"

GameReply getGamePage(std::string_view path) {
    return GameReply(httpRequest(gameServerUrl(path)));
}

GameReply postGameForm(std::string_view path, const std::string& body) {
    return GameReply(httpRequest(gameServerUrl(path), "POST", body));
}

SendBody gameFormSender(std::string path) {
    return [path = std::move(path)](const std::string& body) { return postGameForm(path, body); };
}
