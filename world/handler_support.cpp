/*
 * Gathers the reply and request helpers of the game handlers and the turn that wraps each of them.
 * pageHandler and commandHandler build library handlers that call takeTurn, which locks the world,
 * settles it, checks the session cookie and only then hands a PlayerTurn to the game's handler.
 * The world's mutex stays held for the whole of the handler's run, because the lock_guard lives in
 * takeTurn until handle returns. A command's form is parsed from the body as an argument to
 * takeTurn, so before the lock is taken.
 */
#include "world/handler_support.h"

#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {

const char kMarkupType[] = "text/xml; charset=utf-8";

// The turn every game request takes: the world brought up to the present
// under its lock, then the player found by the session cookie.
void takeTurn(WorldState& state, const httplib::Request& req, httplib::Response& res, Form form,
              TurnHandler handle) {
    std::lock_guard lock(state.mutex);
    state.world.settle();
    std::string token = requestCookie(req, kSessionCookie);
    // An empty token skips the lookup and uses a default SessionCheck, whose fields then decide
    // the replies below.
    SessionCheck session =
        token.empty() ? SessionCheck{} : state.sessions.check(token, state.world.now());
    // The player is tested before ended, so a request without any session gets -1001 rather than
    // the ended code.
    if (session.player == kNobody) {
        sendMarkup(res, codePage("-1001", "请先登录。"));
        return;
    }
    if (session.ended) {
        sendMarkup(res, codePage(kSessionEnded, "登录已过期，请重新登录。"));
        return;
    }
    // The form moves into the turn, and handle runs while the lock taken above is still held.
    PlayerTurn turn{state, req, res, session.player, std::move(form)};
    handle(turn);
}

} // namespace

void sendMarkup(httplib::Response& res, const std::string& page) {
    res.set_content(page, kMarkupType);
}

// The provider's lambda holds its own shared_ptr, so the page stays alive until the library has
// written it, even if the caller's copy is dropped or replaced meanwhile.
void sendMarkup(httplib::Response& res, std::shared_ptr<const std::string> page) {
    size_t length = page->size();
    res.set_content_provider(
        length, kMarkupType,
        [page = std::move(page)](size_t offset, size_t count, httplib::DataSink& sink) {
            return sink.write(page->data() + offset, count);
        });
}

const std::string& formText(const Form& form, const std::string& name) {
    // A static empty string lets the missing case return a reference that outlives the call.
    static const std::string none;
    auto it = form.find(name);
    return it == form.end() ? none : it->second;
}

std::optional<int64_t> formNumber(const Form& form, const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? std::nullopt : parseNumber(it->second);
}

std::optional<int64_t> numberParam(const httplib::Request& req, const char* name) {
    if (!req.has_param(name))
        return std::nullopt;
    return parseNumber(req.get_param_value(name));
}

std::string requestCookie(const httplib::Request& req, const char* name) {
    return cookieValue(req.get_header_value("Cookie"), name);
}

httplib::Server::Handler pageHandler(WorldState& state, TurnHandler handle) {
    // state is captured by reference, so the WorldState must outlive every handler built here.
    return [&state, handle](const httplib::Request& req, httplib::Response& res) {
        takeTurn(state, req, res, {}, handle);
    };
}

httplib::Server::Handler commandHandler(WorldState& state, TurnHandler handle) {
    return [&state, handle](const httplib::Request& req, httplib::Response& res) {
        takeTurn(state, req, res, parseForm(req.body), handle);
    };
}

} // namespace world
