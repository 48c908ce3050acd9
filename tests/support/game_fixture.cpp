#include "tests/support/game_fixture.h"

#include "game/command_pacer.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/services.h"
#include "game/verification_code.h"
#include "image/state.h"
#include "net/http.h"
#include "tests/support/qt_application.h"
#include "ui/code_prompt.h"

GameTest::GameTest(int friends, int challengeEvery, uint64_t seed)
    : world(friends, challengeEvery, seed) {}

void GameTest::SetUp() {
    ensureQtApplication();
    createProgramState();
    const std::string url = "http://127.0.0.1:" + std::to_string(world.port);
    setServiceAddresses({url, url, url, url});
    // Commands go out at once; a test that measures the gap scripts the pacer,
    // which the next test finds as the program makes it.
    commandPacer() = CommandPacer();
    commandPacer().setGap({0, 0});
    ASSERT_TRUE(signIn()) << "the demo player signs in";
    std::string missing;
    mainWindow = OpenWindow<MainWindow>::open(&missing);
    ASSERT_TRUE(mainWindow) << missing;
    useCodePrompt(mainWindow->form());
}

void GameTest::TearDown() {
    setCodeReader(nullptr);
    mainWindow.reset();
    releaseGlobals();
    // The world stops only once the connections to it are quiet.
    httpCloseIdleConnections();
}

bool GameTest::signIn(const std::string& uin) {
    fetchVerificationPicture();
    // Every code of a world in test mode is ABCD.
    return ::signIn(uin, passwordDigest("secret"), "ABCD").success;
}
