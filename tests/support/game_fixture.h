#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "forms/open_window.h"
#include "tests/support/scripted_runtime.h"
#include "tests/support/world_fixture.h"

// A player signed in to a world of the test's own, through the assistant's
// own client and cookie store: the demo player 100001 of a seeded world on a
// free loopback port, with the game clock stopped and the verification code
// fixed. The main window is built (not shown, no handlers) for the operations
// to write into, and the verification dialog answers the game's code requests
// as in the program. The program-wide state is released in TearDown, so a failed
// assertion does not carry it into the next test.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(int friends = 6, int challengeEvery = 0, uint64_t seed = 7);

    void SetUp() override;
    void TearDown() override;

    MainWindow& main() { return mainWindow->form(); }
    // Signs the assistant in as `uin` (password "secret"); true on success.
    bool signIn(const std::string& uin = "100001");

    ScriptedRuntime runtime;
    RunningWorld world;
    std::unique_ptr<OpenWindow<MainWindow>> mainWindow;
};

// The world's demo player.
inline constexpr const char* kDemoPlayer = "100001";
