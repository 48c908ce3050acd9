#include "tests/support/game_fixture.h"

#include "game/command_pacer.h"
#include "game/friends.h"
#include "game/friends_protocol.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/requests.h"
#include "game/verification_code.h"
#include "net/http.h"
#include "ui/code_prompt.h"

GameTest::GameTest(int friends, int challengeEvery, uint64_t seed)
    : world(friends, challengeEvery, seed) {}

GameTest::GameTest(const world::WorldSetup& setup, const world::ServerOptions& options)
    : world(setup, options) {}

void GameTest::SetUp() {
    ProgramTest::SetUp();
    useServer(world.port);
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
    ProgramTest::TearDown();
    // The world stops only once the connections to it are quiet.
    httpCloseIdleConnections();
}

bool GameTest::signIn(const std::string& uin) {
    fetchVerificationPicture();
    // Every code of a world in test mode is ABCD.
    return ::signIn(uin, passwordDigest("secret"), "ABCD").success;
}

std::vector<FriendRecord> friendsOfPlayer() {
    std::vector<FriendRecord> friends = friendRecordsOf(getGamePage(kFriendListPath).text());
    std::erase_if(friends, [](const FriendRecord& f) { return f.uin == kDemoPlayer; });
    return friends;
}

std::vector<ParkedCar> idleCars() {
    std::vector<ParkedCar> idle = ownCarsOf(getGamePage(kMyCarsPath).text());
    std::erase_if(idle, [](const ParkedCar& car) { return car.parked(); });
    return idle;
}

std::vector<FreePlace> freePlaces() {
    std::vector<FreePlace> free;
    for (const FriendRecord& f : friendsOfPlayer()) {
        std::vector<LotPlace> places = lotPlacesOf(getGamePage(lotPagePath(f.uin)).text());
        // Place 1 is the love place, which no friend's car may take.
        for (size_t n = 1; n < places.size(); ++n)
            if (!places[n].occupied)
                free.push_back({f.uin, std::to_string(n + 1)});
    }
    return free;
}

void showPlayer(MainWindow& main) {
    showLot(main, kDemoPlayer);
    fetchFriendList(main);
    fetchMyCars(main);
}
