#include "world/handler_support.h"

#include "world/markup.h"
#include "world/pages.h"

namespace world {

void sendMarkup(httplib::Response& res, const std::string& page) {
    res.set_content(page, "text/xml; charset=utf-8");
}

PlayerTurn beginPlayerTurn(const httplib::Request& req, httplib::Response& res, WorldState& state) {
    PlayerTurn turn{std::unique_lock(state.mutex)};
    state.world.settle();
    std::string token = cookieValue(req.get_header_value("Cookie"), "vsession");
    turn.player = token.empty() ? kNobody : state.sessions.playerOf(token);
    if (!turn)
        sendMarkup(res, codePage("-1001", "请先登录。"));
    return turn;
}

std::optional<int64_t> numberParam(const httplib::Request& req, const char* name) {
    if (!req.has_param(name))
        return std::nullopt;
    return parseNumber(req.get_param_value(name));
}

} // namespace world
