#pragma once

#include <cstdint>
#include <functional>

#include "game/reply.h"

// The game ends a sign-in after a while. From then on it answers every game
// request of that sign-in with kSessionExpiredCode and no data, until the
// player signs in again. The first such reply marks the sign-in as expired
// (programState().sessionExpired) and calls the expiry handler once; the
// automation sends nothing more while the mark stands, and a successful
// sign-in takes it away.

inline constexpr char kSessionExpiredCode[] = "-1004";

// Whether the game has ended the current sign-in.
bool sessionExpired();

// Counts the successful sign-ins: a request notes it when it is sent, so
// that a reply sent off under an earlier sign-in (a page read ahead, a
// request under way while the player signed in again) does not end the
// new one.
uint64_t signInNumber();

// Looks at a game reply as it arrives (every reply of game/requests.h),
// with the signInNumber() of when its request was sent.
void noticeSessionExpiry(const GameReply& reply, uint64_t sentInSignIn);

// Called once for each ended sign-in, right where its first expired reply
// arrived (inside the operation that sent the request): it should note
// the fact and leave anything that opens a window or waits for the
// player to the event loop. An empty handler only marks the sign-in.
void setSessionExpiryHandler(std::function<void()> handler);

// A sign-in succeeded: the game answers again, to requests sent from now on.
void clearSessionExpiry();
