#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/record_table.h"

// The program-wide variables through which the game operations share the
// signed-in state. Texts are GBK.
struct ProgramState {
    static constexpr std::size_t kCatalogueCapacity = 600;
    static constexpr std::size_t kFriendCapacity = 99999;

    std::string loginAccount;
    bool sessionExpired = false; // the game has ended the sign-in (game/session_expiry.h)
    bool batchQuiet = false;      // automatic ticketing: no message boxes
    std::string lastActionCode;   // last park/ticket code, or the typed verification code
    std::string earnedMoneyTotal; // decimal text, shown with "金"
    std::string earnedExpTotal;   // decimal text, shown with "点"
    RecordTable<7> carCatalogue{kCatalogueCapacity};
    bool catalogueLoaded = false; // fetched (or found missing) once for the run
    RecordTable<16> friendTable{kFriendCapacity};
    int64_t friendCount = 0;
    std::array<int32_t, 2> animationObjectIds{};
    std::string lotOwnerNick;
    std::string detailFriendAccount;
    int64_t lastRefreshMinute = 0; // minuteNumber of the clock at the last aging
    std::string passwordHash;
    std::string messageRecipientAccount;
    std::string messageRecipientNick;
};

// The one instance. It exists for the whole run; createProgramState and
// releaseGlobals bracket the time in which it holds anything.
ProgramState& programState();

// Starts the run with every variable empty and both tables at their capacity.
void createProgramState();

// Frees everything the variables hold, at exit.
void releaseGlobals();

// Adds a reply's decimal amount to a running total kept as decimal text (an
// empty total counts as 0): "100" then "50" leave "150".
void addToTotal(std::string& total, std::string_view amount);
