/*
 * Builds a per-player text report of sign-ins, ended sessions and applied commands by kind, and
 * serves it on a GET route. The handler reads the player number, looks the player up under the
 * world mutex, and renders playerStatsText while that lock is still held, so every line comes from
 * one state.
 */
#include "world/player_stats.h"

#include <iterator>
#include <mutex>

#include "world/control_paths.h"
#include "world/handler_support.h"

namespace world {

namespace {

// The names of the Command values, in their order.
constexpr const char* kCommandNames[] = {"park",     "ticket",  "report",  "buy",
                                         "exchange", "message", "register"};
// Adding a command kind without adding its name here fails at compile time, instead of the loop
// reading past the table.
static_assert(std::size(kCommandNames) == kCommandKinds);

const char kTextType[] = "text/plain; charset=utf-8";

void addLine(std::string& text, const char* name, uint64_t count) {
    text += name;
    text += ' ';
    text += std::to_string(count);
    text += '\n';
}

} // namespace

std::string playerStatsText(const WorldState& state, uint32_t player) {
    std::string text;
    addLine(text, "sign-ins", state.sessions.signIns(player));
    addLine(text, "sessions-ended", state.sessions.sessionsEnded(player));
    const auto& applied = state.world.player(player).applied;
    uint64_t total = 0;
    // Each kind's line shows applied[k] and total adds them up, e.g. park 3, ticket 2 and the rest
    // 0 give "applied 5".
    for (size_t k = 0; k < kCommandKinds; ++k) {
        addLine(text, kCommandNames[k], applied[k]);
        total += applied[k];
    }
    addLine(text, "applied", total);
    return text;
}

void addStatsControl(httplib::Server& server, WorldState& state) {
    server.Get(kStatsPath, [&state](const httplib::Request& req, httplib::Response& res) {
        auto uin = numberParam(req, "player");
        // An absent or negative number gets 400 before the mutex is taken.
        if (!uin || *uin < 0) {
            res.status = 400;
            res.set_content("player=UIN\n", kTextType);
            return;
        }
        std::lock_guard lock(state.mutex);
        uint32_t player = state.world.findPlayer(static_cast<uint64_t>(*uin));
        if (player == kNobody) {
            res.status = 404;
            res.set_content("no such player\n", kTextType);
            return;
        }
        res.set_content(playerStatsText(state, player), kTextType);
    });
}

} // namespace world
