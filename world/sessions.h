#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace world {

// A session as a game request meets it.
struct SessionCheck {
    uint32_t player = 0xFFFFFFFF; // 0xFFFFFFFF: the token names no session
    bool ended = false;           // the sign-in is over; the player must sign in again
};

// Who a request comes from: the verification code shown to a client (by the
// cookie "verifysession") and the signed-in player (by the cookie "vsession").
// Both are bounded: the oldest entries go first.
class Sessions {
public:
    // A sign-in lasts `minutes` game minutes; 0: until the world stops.
    explicit Sessions(int64_t minutes = 0) : minutes_(minutes) {}

    // A new random token, 32 hexadecimal digits.
    static std::string newToken();

    void rememberCode(const std::string& token, const std::string& code);
    // True when the code matches the one last shown for the token (letter
    // case does not matter). A checked code is used up either way.
    bool takeCode(const std::string& token, const std::string& code);
    // The code last shown, without using it up; empty when there is none.
    std::string codeOf(const std::string& token) const;

    // The player signed in at game minute `now`.
    void signIn(const std::string& token, uint32_t player, int64_t now);
    // The token's session at game minute `now`. The first check that finds
    // a session ended counts it for its player; later ones find it ended too.
    SessionCheck check(const std::string& token, int64_t now);

    // How often the player signed in, and how many of those sign-ins were
    // found ended.
    uint64_t signIns(uint32_t player) const;
    uint64_t sessionsEnded(uint32_t player) const;

private:
    struct Session {
        uint32_t player;
        int64_t signedInAt; // game minute
        bool endCounted = false;
    };
    struct Counts {
        uint64_t signIns = 0;
        uint64_t ended = 0;
    };

    static constexpr size_t kKept = 20000;
    int64_t minutes_;
    std::unordered_map<std::string, std::string> codes_;
    std::deque<std::string> codeOrder_;
    std::unordered_map<std::string, Session> sessions_;
    std::deque<std::string> sessionOrder_;
    // Kept apart from the sessions, which go as newer ones come: one entry
    // per player who ever signed in.
    std::unordered_map<uint32_t, Counts> counts_;
};

// The cookies that carry the two tokens.
inline constexpr char kCodeCookie[] = "verifysession";
inline constexpr char kSessionCookie[] = "vsession";

// The value of one cookie of a request's Cookie header, or empty.
std::string cookieValue(const std::string& header, const std::string& name);

} // namespace world
