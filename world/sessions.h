#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace world {

// Who a request comes from: the verification code shown to a client (by the
// cookie "verifysession") and the signed-in player (by the cookie "vsession").
// Both are bounded: the oldest entries go first.
class Sessions {
public:
    // A new random token, 32 hexadecimal digits.
    static std::string newToken();

    void rememberCode(const std::string& token, const std::string& code);
    // True when the code matches the one last shown for the token (letter
    // case does not matter). A checked code is used up either way.
    bool takeCode(const std::string& token, const std::string& code);
    // The code last shown, without using it up; empty when there is none.
    std::string codeOf(const std::string& token) const;

    void signIn(const std::string& token, uint32_t player);
    // The player index, or 0xFFFFFFFF for no valid session.
    uint32_t playerOf(const std::string& token) const;

private:
    static constexpr size_t kKept = 20000;
    std::unordered_map<std::string, std::string> codes_;
    std::deque<std::string> codeOrder_;
    std::unordered_map<std::string, uint32_t> players_;
    std::deque<std::string> playerOrder_;
};

// The cookies that carry the two tokens.
inline constexpr char kCodeCookie[] = "verifysession";
inline constexpr char kSessionCookie[] = "vsession";

// The value of one cookie of a request's Cookie header, or empty.
std::string cookieValue(const std::string& header, const std::string& name);

} // namespace world
