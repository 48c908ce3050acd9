/*
 * Serves the verification picture and the sign-in form. /getimage picks a code, remembers it under
 * the client's verification cookie and draws it as a PNG with random noise. /login then uses that
 * code up, compares the posted hash with loginHash of the player's stored digest and the code, and
 * on a match starts a session and sets its cookie. Both handlers hold the world lock only around
 * the session and world lookups.
 */
#include "world/handlers_login.h"

#include "text/digest.h"
#include "text/encoding.h"
#include "world/captcha_png.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/random_bytes.h"

namespace world {

namespace {

// Eight random bytes are packed, first byte highest, into the 64-bit seed of the picture's noise.
uint64_t noiseSeed() {
    unsigned char bytes[8] = {};
    randomBytes(bytes, sizeof bytes);
    uint64_t seed = 0;
    for (unsigned char b : bytes)
        seed = seed << 8 | b;
    return seed;
}

// The page is built in UTF-8 and converted as a whole, so its Chinese texts go out in the charset
// that the meta tag and the header name.
void sendGbkPage(httplib::Response& res, const char* bodyUtf8) {
    std::string page = std::string("<html><head><meta http-equiv=\"Content-Type\" "
                                   "content=\"text/html; charset=gbk\"></head><body>") +
                       bodyUtf8 + "</body></html>";
    res.set_content(utf8ToLocal(page), "text/html; charset=gbk");
}

} // namespace

void addLoginHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/getimage", [&state](const httplib::Request& req, httplib::Response& res) {
        std::string token = requestCookie(req, kCodeCookie);
        // In test mode every picture carries the same code.
        std::string code = state.options.testMode ? "ABCD" : randomCaptchaCode();
        {
            std::lock_guard lock(state.mutex);
            // A client's own cookie is reused only when it names a known entry,
            // so that nobody picks a token for somebody else.
            if (token.empty() || state.sessions.codeOf(token).empty())
                token = Sessions::newToken();
            state.sessions.rememberCode(token, code);
        }
        // The cookie is set on every reply, so a fresh token replaces an unknown one in the
        // client.
        res.set_header("Set-Cookie", std::string(kCodeCookie) + "=" + token + "; Path=/");
        res.set_header("Cache-Control", "no-cache");
        res.set_content(captchaPng(code, noiseSeed()), "image/png");
    });

    server.Post("/login", [&state](const httplib::Request& req, httplib::Response& res) {
        auto form = parseForm(req.body);
        std::string codeToken = requestCookie(req, kCodeCookie);
        std::optional<int64_t> uin = formNumber(form, "u");
        std::string hash = formText(form, "p");
        // The posted hash is upper-cased before it is compared with loginHash's result.
        for (char& c : hash)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

        std::string sessionToken;
        {
            std::lock_guard lock(state.mutex);
            std::string code = state.sessions.codeOf(codeToken);
            // The code is used up by any attempt, right or wrong.
            state.sessions.takeCode(codeToken, code);
            uint32_t player = uin ? state.world.findPlayer(static_cast<uint64_t>(*uin)) : kNobody;
            // An empty code, when none is remembered for the cookie, fails every attempt; so does
            // a player whose digest is empty.
            if (player != kNobody && !code.empty()) {
                const std::string& digest = state.world.player(player).passwordDigest;
                if (!digest.empty() && hash == loginHash(digest, code)) {
                    sessionToken = Sessions::newToken();
                    state.sessions.signIn(sessionToken, player, state.world.now());
                }
            }
        }
        // Every failure gives the same alert, whichever of account, password or code was wrong.
        if (sessionToken.empty()) {
            sendGbkPage(res, "<script>loginerroralert('您输入的帐号、密码或验证码不正确，"
                             "登录失败。');</script>");
            return;
        }
        // HttpOnly keeps page scripts from reading the session cookie.
        res.set_header("Set-Cookie",
                       std::string(kSessionCookie) + "=" + sessionToken + "; Path=/; HttpOnly");
        sendGbkPage(res, "<p>登陆成功</p><script>location.href='/';</script>");
    });
}

} // namespace world
