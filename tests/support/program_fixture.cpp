/*
 * Each test gets the Qt application and fresh program state, and the globals are released after
 * it. useServer points all four service addresses at one URL.
 */
#include "tests/support/program_fixture.h"

#include "game/services.h"
#include "image/state.h"
#include "tests/support/qt_application.h"

void ProgramTest::SetUp() {
    ensureQtApplication();
    createProgramState();
}

void ProgramTest::TearDown() {
    releaseGlobals();
}

void useServer(const std::string& baseUrl) {
    setServiceAddresses({baseUrl, baseUrl, baseUrl, baseUrl});
}

void useServer(int port) {
    useServer("http://127.0.0.1:" + std::to_string(port));
}
