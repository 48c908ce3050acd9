#include "world/handlers_news.h"

#include "text/encoding.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {

// Type 1 is the news of the player's cars, 2 that of the player's lot.
void showNews(PlayerTurn& t) {
    auto type = numberParam(t.req, "type");
    if (!type || (*type != 1 && *type != 2)) {
        sendMarkup(t.res, outcomePage(badRequest()));
        return;
    }
    sendMarkup(t.res, newsPage(t.state.world, t.me, static_cast<int>(*type)));
}

void sendMessage(PlayerTurn& t) {
    auto to = formNumber(t.form, "touin");
    if (!to) {
        sendMarkup(t.res, outcomePage(badRequest()));
        return;
    }
    // The words arrive in GBK; the world keeps its texts in UTF-8.
    sendMarkup(t.res,
               outcomePage(t.state.world.sendMessage(t.me, static_cast<uint64_t>(*to),
                                                     localToUtf8(formText(t.form, "words")))));
}

} // namespace

void addNewsHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/cgi-bin/parker_user_dynamic", pageHandler(state, showNews));
    server.Post("/cgi-bin/parker_user_sendmsg", commandHandler(state, sendMessage));
}

} // namespace world
