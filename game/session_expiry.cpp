/*
 * Tracks the end of a sign-in. Each reply is checked against the sign-in number taken when its
 * request went out, and only the first expired reply of the current sign-in sets the mark and runs
 * the handler.
 */
#include "game/session_expiry.h"

#include "image/state.h"

namespace {

uint64_t signIns = 0;

std::function<void()>& expiryHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

bool sessionExpired() {
    return programState().sessionExpired;
}

uint64_t signInNumber() {
    return signIns;
}

void noticeSessionExpiry(const GameReply& reply, uint64_t sentInSignIn) {
    if (reply.empty() || programState().sessionExpired || sentInSignIn != signIns ||
        reply.code() != kSessionExpiredCode)
        return;
    programState().sessionExpired = true;
    if (expiryHandler())
        expiryHandler()();
}

void setSessionExpiryHandler(std::function<void()> handler) {
    expiryHandler() = std::move(handler);
}

void clearSessionExpiry() {
    // Raising the number makes replies to requests sent earlier carry an old one, so they cannot
    // set the mark again.
    ++signIns;
    programState().sessionExpired = false;
}
