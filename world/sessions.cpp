/*
 * Keeps verification codes and signed-in sessions in two maps by token, each with a deque of
 * first-insertion order that trim uses to drop the oldest once there are more than kKept.
 * Reassigning a token keeps its old place in that order. Per-player counts live in a third map
 * that is never trimmed.
 */
#include "world/sessions.h"

#include <cctype>

#include "text/hex.h"
#include "world/random_bytes.h"

namespace world {

namespace {

// Callers push a token only when insert_or_assign adds a new key, so each key is in the deque once
// and the deque's size matches the map's.
template <typename Map> void trim(Map& map, std::deque<std::string>& order, size_t kept) {
    while (order.size() > kept) {
        map.erase(order.front());
        order.pop_front();
    }
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string Sessions::newToken() {
    unsigned char bytes[16] = {};
    randomBytes(bytes, sizeof bytes);
    return hexText(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes),
                   HexCase::Lower);
}

void Sessions::rememberCode(const std::string& token, const std::string& code) {
    if (codes_.insert_or_assign(token, code).second)
        codeOrder_.push_back(token);
    trim(codes_, codeOrder_, kKept);
}

bool Sessions::takeCode(const std::string& token, const std::string& code) {
    auto it = codes_.find(token);
    if (it == codes_.end() || it->second.empty())
        return false;
    // The stored code is cleared whether or not it matched, and an empty stored code counts as
    // none, so a shown code passes at most once: "abcd" against "ABCD" is true, and a second try
    // is false.
    bool match = upper(code) == upper(it->second);
    it->second.clear();
    return match;
}

std::string Sessions::codeOf(const std::string& token) const {
    auto it = codes_.find(token);
    return it == codes_.end() ? std::string() : it->second;
}

void Sessions::signIn(const std::string& token, uint32_t player, int64_t now) {
    if (sessions_.insert_or_assign(token, Session{player, now}).second)
        sessionOrder_.push_back(token);
    trim(sessions_, sessionOrder_, kKept);
    ++counts_[player].signIns;
}

SessionCheck Sessions::check(const std::string& token, int64_t now) {
    auto it = sessions_.find(token);
    if (it == sessions_.end())
        return {};
    Session& session = it->second;
    // The clock never runs backwards, so an ended session stays ended.
    bool ended = minutes_ > 0 && now - session.signedInAt >= minutes_;
    if (ended && !session.endCounted) {
        session.endCounted = true;
        ++counts_[session.player].ended;
    }
    return SessionCheck{session.player, ended};
}

uint64_t Sessions::signIns(uint32_t player) const {
    auto it = counts_.find(player);
    return it == counts_.end() ? 0 : it->second.signIns;
}

uint64_t Sessions::sessionsEnded(uint32_t player) const {
    auto it = counts_.find(player);
    return it == counts_.end() ? 0 : it->second.ended;
}

// Walks the semicolon-separated pairs, skipping leading spaces, and returns what follows '=' in
// the first pair whose name matches exactly: "a=1; vsession=xyz" with "vsession" gives "xyz".
std::string cookieValue(const std::string& header, const std::string& name) {
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        if (end == std::string::npos)
            end = header.size();
        size_t start = header.find_first_not_of(' ', pos);
        if (start < end) {
            size_t eq = header.find('=', start);
            if (eq < end && header.compare(start, eq - start, name) == 0)
                return header.substr(eq + 1, end - eq - 1);
        }
        pos = end + 1;
    }
    return {};
}

} // namespace world
