#include "world/handlers_game.h"

#include "text/encoding.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {

using Form = std::map<std::string, std::string>;

const char kBadRequest[] = "-1002";
const char kUnknownAccount[] = "-1003";

std::optional<int64_t> field(const Form& form, const char* name) {
    auto it = form.find(name);
    return it == form.end() ? std::nullopt : parseNumber(it->second);
}

// The lot and car pages show the player's own or a friend's; anybody else's
// is refused.
uint32_t visiblePlayer(WorldState& state, uint32_t me, std::optional<int64_t> uin,
                       httplib::Response& res) {
    if (!uin) {
        sendMarkup(res, codePage(kBadRequest, "请求有误。"));
        return kNobody;
    }
    uint32_t who = state.world.findPlayer(static_cast<uint64_t>(*uin));
    if (who == kNobody) {
        sendMarkup(res, codePage(kUnknownAccount, "没有这个帐号。"));
        return kNobody;
    }
    if (who != me && !state.world.areFriends(me, who)) {
        sendMarkup(res, codePage("-31035", "他现在还不是您的好友。"));
        return kNobody;
    }
    return who;
}

// Every Nth command asks for the code of a fresh verification picture; the
// same body sent again with "&code=" and the right code goes through. Returns
// true when the command may run.
bool passChallenge(WorldState& state, const httplib::Request& req, const Form& form,
                   uint64_t& counter, bool& challenged) {
    auto code = form.find("code");
    if (code != form.end()) {
        std::string token = cookieValue(req.get_header_value("Cookie"), "verifysession");
        challenged = !state.sessions.takeCode(token, code->second);
        return !challenged;
    }
    if (challenged)
        return false;
    int every = state.options.challengeEvery;
    if (every > 0 && ++counter % static_cast<uint64_t>(every) == 0)
        challenged = true;
    return !challenged;
}

} // namespace

void addGameHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/cgi-bin/parker_user_front",
               [&state](const httplib::Request& req, httplib::Response& res) {
                   PlayerTurn turn = beginPlayerTurn(req, res, state);
                   if (!turn)
                       return;
                   const uint32_t me = turn.player;
                   uint32_t owner = visiblePlayer(state, me, numberParam(req, "uin"), res);
                   if (owner == kNobody)
                       return;
                   if (!state.world.player(owner).hasLot) {
                       sendMarkup(res, codePage("-3990", "还未开通停车位。"));
                       return;
                   }
                   sendMarkup(res, lotPage(state.world, owner));
               });

    server.Get("/cgi-bin/parker_user_friendpark",
               [&state](const httplib::Request& req, httplib::Response& res) {
                   PlayerTurn turn = beginPlayerTurn(req, res, state);
                   if (!turn)
                       return;
                   SharedPage& list = state.friendList;
                   uint64_t version = state.world.version();
                   if (!list.page || list.player != turn.player || list.version != version)
                       list = SharedPage{turn.player, version,
                                         std::make_shared<const std::string>(
                                             friendListPage(state.world, turn.player))};
                   sendMarkup(res, list.page);
               });

    server.Get("/cgi-bin/parker_user_info",
               [&state](const httplib::Request& req, httplib::Response& res) {
                   PlayerTurn turn = beginPlayerTurn(req, res, state);
                   if (!turn)
                       return;
                   const uint32_t me = turn.player;
                   uint32_t who = me;
                   if (req.has_param("uin")) {
                       who = visiblePlayer(state, me, numberParam(req, "uin"), res);
                       if (who == kNobody)
                           return;
                   }
                   // "field" lists the parts wanted, separated by "|": 0 figures, 3 cars.
                   std::string fields = "|" + req.get_param_value("field") + "|";
                   bool figures = fields.find("|0|") != std::string::npos;
                   bool cars = fields.find("|3|") != std::string::npos;
                   sendMarkup(res, infoPage(state.world, who, figures, cars));
               });

    server.Post("/cgi-bin/parker_user_register",
                [&state](const httplib::Request& req, httplib::Response& res) {
                    if (PlayerTurn turn = beginPlayerTurn(req, res, state))
                        sendMarkup(res, outcomePage(state.world.registerLot(turn.player)));
                });

    server.Post("/cgi-bin/parker_user_action", [&state](const httplib::Request& req,
                                                        httplib::Response& res) {
        Form form = parseForm(req.body);
        PlayerTurn turn = beginPlayerTurn(req, res, state);
        if (!turn)
            return;
        const uint32_t me = turn.player;
        auto place = field(form, "parkno");
        auto carId = field(form, "carid");
        auto owner = field(form, "opuin");
        if (form["cmd"] != "101" || !place || !carId || !owner) {
            sendMarkup(res, commandPage(Outcome{kBadRequest, 0, 0, "请求有误。"}));
            return;
        }
        Player& p = state.world.player(me);
        if (!passChallenge(state, req, form, p.parkRequests, p.parkChallenged)) {
            sendMarkup(res, commandPage(Outcome{"-310150", 0, 0, "请输入验证码。"}));
            return;
        }
        sendMarkup(res, commandPage(state.world.park(me, static_cast<uint64_t>(*carId),
                                                     static_cast<uint64_t>(*owner), *place)));
    });

    server.Post(
        "/cgi-bin/parker_user_pin", [&state](const httplib::Request& req, httplib::Response& res) {
            Form form = parseForm(req.body);
            PlayerTurn turn = beginPlayerTurn(req, res, state);
            if (!turn)
                return;
            const uint32_t me = turn.player;
            auto place = field(form, "parkno");
            auto carId = field(form, "carid");
            auto owner = field(form, "opuin");
            auto type = field(form, "type");
            if (form["cmd"] != "102" || !place || !carId || !owner || !type) {
                sendMarkup(res, commandPage(Outcome{kBadRequest, 0, 0, "请求有误。"}));
                return;
            }
            Player& p = state.world.player(me);
            if (!passChallenge(state, req, form, p.ticketRequests, p.ticketChallenged)) {
                sendMarkup(res, commandPage(Outcome{"-31020", 0, 0, "请输入验证码。"}));
                return;
            }
            sendMarkup(res, commandPage(state.world.ticket(me, static_cast<uint64_t>(*carId),
                                                           static_cast<uint64_t>(*owner), *place,
                                                           *type, localToUtf8(form["words"]))));
        });

    server.Post("/cgi-bin/parker_user_report", [&state](const httplib::Request& req,
                                                        httplib::Response& res) {
        Form form = parseForm(req.body);
        PlayerTurn turn = beginPlayerTurn(req, res, state);
        if (!turn)
            return;
        const uint32_t me = turn.player;
        auto place = field(form, "parkno");
        auto lot = field(form, "uin");
        auto owner = field(form, "opuin");
        auto carId = field(form, "carid");
        if (form["cmd"] != "103" || !place || !lot || !owner || !carId) {
            sendMarkup(res, outcomePage(Outcome{"-31030", 0, 0, "操作失败请稍候再试!"}));
            return;
        }
        sendMarkup(res, outcomePage(state.world.report(me, static_cast<uint64_t>(*carId),
                                                       static_cast<uint64_t>(*lot),
                                                       static_cast<uint64_t>(*owner), *place)));
    });

    server.Get("/cgi-bin/parker_user_report_history",
               [&state](const httplib::Request& req, httplib::Response& res) {
                   if (PlayerTurn turn = beginPlayerTurn(req, res, state))
                       sendMarkup(res, reportHistoryPage(state.world, turn.player));
               });

    if (!state.options.testMode)
        return;
    server.Post("/world/advance", [&state](const httplib::Request& req, httplib::Response& res) {
        auto minutes = numberParam(req, "minutes");
        if (!minutes || *minutes > 100 * kMinutesPerDay) {
            res.status = 400;
            sendMarkup(res, codePage(kBadRequest, "minutes=N"));
            return;
        }
        std::lock_guard lock(state.mutex);
        state.world.advance(*minutes);
        sendMarkup(res, codePage("0"));
    });
}

} // namespace world
