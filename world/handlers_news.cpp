#include "world/handlers_news.h"

#include "text/encoding.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"

namespace world {

void addNewsHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/cgi-bin/parker_user_dynamic",
               [&state](const httplib::Request& req, httplib::Response& res) {
                   PlayerTurn turn = beginPlayerTurn(req, res, state);
                   if (!turn)
                       return;
                   const uint32_t me = turn.player;
                   auto type = numberParam(req, "type");
                   if (!type || (*type != 1 && *type != 2)) {
                       sendMarkup(res, codePage("-1002", "请求有误。"));
                       return;
                   }
                   sendMarkup(res, newsPage(state.world, me, static_cast<int>(*type)));
               });

    server.Post("/cgi-bin/parker_user_sendmsg", [&state](const httplib::Request& req,
                                                         httplib::Response& res) {
        auto form = parseForm(req.body);
        PlayerTurn turn = beginPlayerTurn(req, res, state);
        if (!turn)
            return;
        const uint32_t me = turn.player;
        auto to = parseNumber(form["touin"]);
        if (!to) {
            sendMarkup(res, outcomePage(Outcome{"-1002", 0, 0, "请求有误。"}));
            return;
        }
        // The words arrive in GBK; the world keeps its texts in UTF-8.
        sendMarkup(res, outcomePage(state.world.sendMessage(me, static_cast<uint64_t>(*to),
                                                            localToUtf8(form["words"]))));
    });
}

} // namespace world
