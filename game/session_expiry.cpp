#include "game/session_expiry.h"

#include "image/state.h"

namespace {

std::function<void()>& expiryHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

bool sessionExpired() {
    return programState().sessionExpired;
}

void noticeSessionExpiry(const GameReply& reply) {
    if (reply.empty() || programState().sessionExpired || reply.code() != kSessionExpiredCode)
        return;
    programState().sessionExpired = true;
    if (expiryHandler())
        expiryHandler()();
}

void setSessionExpiryHandler(std::function<void()> handler) {
    expiryHandler() = std::move(handler);
}

void clearSessionExpiry() {
    programState().sessionExpired = false;
}
