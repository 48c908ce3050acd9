#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "forms/open_window.h"
#include "game/records.h"
#include "tests/support/program_fixture.h"
#include "tests/support/world_fixture.h"

// A player signed in to a world of the test's own, through the assistant's
// own client and cookie store: the demo player 100001 of a seeded world on a
// free loopback port, with the game clock stopped and the verification code
// fixed. The main window is built (not shown, no handlers) for the operations
// to write into, and the verification dialog answers the game's code requests
// as in the program. The program-wide state is released in TearDown, as
// ProgramTest does.
class GameTest : public ProgramTest {
protected:
    explicit GameTest(int friends = 6, int challengeEvery = 0, uint64_t seed = 7);
    GameTest(const world::WorldSetup& setup, const world::ServerOptions& options);

    void SetUp() override;
    void TearDown() override;

    MainWindow& main() { return mainWindow->form(); }
    // Signs the assistant in as `uin` (password "secret"); true on success.
    bool signIn(const std::string& uin = "100001");

    RunningWorld world;
    std::unique_ptr<OpenWindow<MainWindow>> mainWindow;
};

// The world's demo player.
inline constexpr const char* kDemoPlayer = "100001";

// Scenes read from the game through the assistant's own requests, as the
// signed-in demo player sees them.

// The player's friends, the player left out, in the friend page's order.
std::vector<FriendRecord> friendsOfPlayer();

// The player's cars that stand in no lot.
std::vector<ParkedCar> idleCars();

// A free ordinary place of a friend's lot: the lot's owner and the place's
// number as the park command takes it.
struct FreePlace {
    std::string owner;
    std::string place;
};
// The free ordinary places of the friends' lots, in friend and place order.
std::vector<FreePlace> freePlaces();

// The pages sign-in fills: the own lot, the friend list and the cars.
void showPlayer(MainWindow& main);
