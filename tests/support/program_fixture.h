#pragma once

#include <gtest/gtest.h>
#include <string>

#include "tests/support/scripted_runtime.h"

// The program-wide state for one test: a QApplication, the state made in
// SetUp and released in TearDown (so that a failed assertion does not carry it
// into the next test), and a scripted runtime in use for the test's life.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedRuntime runtime;
};

// Sends the four services (login, game, image, catalogue) to one server.
void useServer(const std::string& baseUrl);
// The same for a server on a loopback port.
void useServer(int port);
