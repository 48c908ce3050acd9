/*
 * Registers the game's lot, friend, car and report paths and, in test mode, a clock control. Each
 * game path is wrapped by pageHandler or commandHandler, so it runs under the world lock for a
 * signed-in player. The handlers read their numbers from the query or the posted form, turn a
 * malformed request into a bad-request page, and otherwise pass the world's Outcome or page
 * straight to sendMarkup. Park and ticket commands first go through passChallenge, whose counter
 * and flag are kept on the player. visiblePlayer sends its own refusal, so a caller that gets
 * kNobody only returns.
 */
#include "world/handlers_game.h"

#include "text/encoding.h"
#include "world/control_paths.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {

// The lot and car pages show the player's own or a friend's; anybody else's
// is refused.
uint32_t visiblePlayer(PlayerTurn& t, std::optional<int64_t> uin) {
    if (!uin) {
        sendMarkup(t.res, outcomePage(badRequest()));
        return kNobody;
    }
    uint32_t who = t.state.world.findPlayer(static_cast<uint64_t>(*uin));
    if (who == kNobody) {
        sendMarkup(t.res, codePage("-1003", "没有这个帐号。"));
        return kNobody;
    }
    // Players may always see their own lot and cars; anybody else's only when the two are friends.
    if (who != t.me && !t.state.world.areFriends(t.me, who)) {
        sendMarkup(t.res, outcomePage(notAFriend()));
        return kNobody;
    }
    return who;
}

// Every Nth command asks for the code of a fresh verification picture; the
// same body sent again with "&code=" and the right code goes through. Returns
// true when the command may run.
bool passChallenge(PlayerTurn& t, uint64_t& counter, bool& challenged) {
    // A body with a code field is an answer: takeCode checks it against the code kept for the
    // verification cookie, a right one clears the flag and a wrong one sets it. Answers do not
    // advance the counter.
    auto code = t.form.find("code");
    if (code != t.form.end()) {
        challenged = !t.state.sessions.takeCode(requestCookie(t.req, kCodeCookie), code->second);
        return !challenged;
    }
    // While the flag is set, any command without a code is refused and is not counted.
    if (challenged)
        return false;
    int every = t.state.options.challengeEvery;
    // With challengeEvery 3, the counter reaching 3, 6 and so on sets the flag and refuses that
    // command itself; a value of 0 or less turns the check off.
    if (every > 0 && ++counter % static_cast<uint64_t>(every) == 0)
        challenged = true;
    return !challenged;
}

void showLot(PlayerTurn& t) {
    uint32_t owner = visiblePlayer(t, numberParam(t.req, "uin"));
    if (owner == kNobody)
        return;
    if (!t.state.world.player(owner).hasLot) {
        sendMarkup(t.res, codePage("-3990", "还未开通停车位。"));
        return;
    }
    sendMarkup(t.res, lotPage(t.state.world, owner));
}

void showFriendList(PlayerTurn& t) {
    SharedPage& list = t.state.friendList;
    uint64_t version = t.state.world.version();
    // One cached page serves all players, so it is rebuilt when it was built for another player or
    // the world's version has moved since.
    if (!list.page || list.player != t.me || list.version != version)
        list = SharedPage{t.me, version,
                          std::make_shared<const std::string>(friendListPage(t.state.world, t.me))};
    sendMarkup(t.res, list.page);
}

void showPlayerInfo(PlayerTurn& t) {
    uint32_t who = t.me;
    // Without uin the page is the player's own; with one, visiblePlayer checks it and sends any
    // refusal.
    if (t.req.has_param("uin")) {
        who = visiblePlayer(t, numberParam(t.req, "uin"));
        if (who == kNobody)
            return;
    }
    // "field" lists the parts wanted, separated by "|": 0 figures, 3 cars.
    std::string fields = "|" + t.req.get_param_value("field") + "|";
    bool figures = fields.find("|0|") != std::string::npos;
    bool cars = fields.find("|3|") != std::string::npos;
    sendMarkup(t.res, infoPage(t.state.world, who, figures, cars));
}

void registerLot(PlayerTurn& t) {
    sendMarkup(t.res, outcomePage(t.state.world.registerLot(t.me)));
}

void parkCar(PlayerTurn& t) {
    auto place = formNumber(t.form, "parkno");
    auto carId = formNumber(t.form, "carid");
    auto owner = formNumber(t.form, "opuin");
    // The cmd field must name this very command; any field missing or not a number gives a
    // bad-request command page.
    if (formText(t.form, "cmd") != "101" || !place || !carId || !owner) {
        sendMarkup(t.res, commandPage(badRequest()));
        return;
    }
    Player& p = t.state.world.player(t.me);
    // The challenge is checked only after the form is valid, so malformed bodies do not advance
    // the counter.
    if (!passChallenge(t, p.parkRequests, p.parkChallenged)) {
        sendMarkup(t.res, commandPage(Outcome{"-310150", 0, 0, "请输入验证码。"}));
        return;
    }
    sendMarkup(t.res, commandPage(t.state.world.park(t.me, static_cast<uint64_t>(*carId),
                                                     static_cast<uint64_t>(*owner), *place)));
}

void ticketCar(PlayerTurn& t) {
    auto place = formNumber(t.form, "parkno");
    auto carId = formNumber(t.form, "carid");
    auto owner = formNumber(t.form, "opuin");
    auto type = formNumber(t.form, "type");
    if (formText(t.form, "cmd") != "102" || !place || !carId || !owner || !type) {
        sendMarkup(t.res, commandPage(badRequest()));
        return;
    }
    Player& p = t.state.world.player(t.me);
    if (!passChallenge(t, p.ticketRequests, p.ticketChallenged)) {
        sendMarkup(t.res, commandPage(Outcome{"-31020", 0, 0, "请输入验证码。"}));
        return;
    }
    // The words are converted with localToUtf8 before the world keeps them.
    sendMarkup(t.res, commandPage(t.state.world.ticket(t.me, static_cast<uint64_t>(*carId),
                                                       static_cast<uint64_t>(*owner), *place, *type,
                                                       localToUtf8(formText(t.form, "words")))));
}

void reportCar(PlayerTurn& t) {
    auto place = formNumber(t.form, "parkno");
    auto lot = formNumber(t.form, "uin");
    auto owner = formNumber(t.form, "opuin");
    auto carId = formNumber(t.form, "carid");
    if (formText(t.form, "cmd") != "103" || !place || !lot || !owner || !carId) {
        // A malformed report gets this failure outcome rather than badRequest.
        sendMarkup(t.res, outcomePage(Outcome{"-31030", 0, 0, "操作失败请稍候再试!"}));
        return;
    }
    sendMarkup(t.res, outcomePage(t.state.world.report(t.me, static_cast<uint64_t>(*carId),
                                                       static_cast<uint64_t>(*lot),
                                                       static_cast<uint64_t>(*owner), *place)));
}

void showReportHistory(PlayerTurn& t) {
    sendMarkup(t.res, reportHistoryPage(t.state.world, t.me));
}

// Test mode: moves the game clock on by the minutes given, at most 100 days.
void advanceClock(WorldState& state, const httplib::Request& req, httplib::Response& res) {
    auto minutes = numberParam(req, "minutes");
    // A missing or non-numeric value, or more than 100 game days, answers HTTP 400.
    if (!minutes || *minutes > 100 * kMinutesPerDay) {
        res.status = 400;
        sendMarkup(res, codePage(kBadRequest, "minutes=N"));
        return;
    }
    // The clock moves under the same lock the turns take, with no session check and no settle
    // first.
    std::lock_guard lock(state.mutex);
    state.world.advance(*minutes);
    sendMarkup(res, codePage("0"));
}

} // namespace

void addGameHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/cgi-bin/parker_user_front", pageHandler(state, showLot));
    server.Get("/cgi-bin/parker_user_friendpark", pageHandler(state, showFriendList));
    server.Get("/cgi-bin/parker_user_info", pageHandler(state, showPlayerInfo));
    server.Post("/cgi-bin/parker_user_register", pageHandler(state, registerLot));
    server.Post("/cgi-bin/parker_user_action", commandHandler(state, parkCar));
    server.Post("/cgi-bin/parker_user_pin", commandHandler(state, ticketCar));
    server.Post("/cgi-bin/parker_user_report", commandHandler(state, reportCar));
    server.Get("/cgi-bin/parker_user_report_history", pageHandler(state, showReportHistory));
    // The clock path is registered only in test mode; otherwise the server does not know it.
    if (state.options.testMode)
        server.Post(kAdvanceClockPath,
                    [&state](const httplib::Request& req, httplib::Response& res) {
                        advanceClock(state, req, res);
                    });
}

} // namespace world
