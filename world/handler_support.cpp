#include "world/handler_support.h"

#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {
const char kMarkupType[] = "text/xml; charset=utf-8";
}

void sendMarkup(httplib::Response& res, const std::string& page) {
    res.set_content(page, kMarkupType);
}

void sendMarkup(httplib::Response& res, std::shared_ptr<const std::string> page) {
    size_t length = page->size();
    res.set_content_provider(
        length, kMarkupType,
        [page = std::move(page)](size_t offset, size_t count, httplib::DataSink& sink) {
            return sink.write(page->data() + offset, count);
        });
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
