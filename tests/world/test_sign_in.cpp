/*
 * Tests of sign-in and of session checks against a running world, each test starting its own
 * RunningWorld. A sign-in fetches the code picture, which gives the client a cookie, and then
 * posts the account, loginHash(md5Thrice(password), code) and the code. Success shows twice: in
 * the login reply and in the cars page answering code "0". Game paths without a valid session
 * answer -1001. A session whose game minutes have passed, moved by world.advance, answers -1004
 * until the player signs in again.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "game/commands_protocol.h"
#include "game/friends_protocol.h"
#include "game/login_protocol.h"
#include "game/lot_protocol.h"
#include "game/market_protocol.h"
#include "game/messages_protocol.h"
#include "game/news_protocol.h"
#include "tests/support/world_fixture.h"
#include "text/digest.h"

using namespace world;

namespace {

// The server accepts the code in lower case, since "abcd" signs in. The account must be the plain
// decimal text: "1e5", a leading blank or an encoded blank inside all fail. Right credentials
// still fail when no picture was fetched first.
TEST(SignIn, ChecksAccountPasswordAndTheCodeOfThePicture) {
    RunningWorld world;
    const struct {
        const char* name;
        std::string uin, password, code;
        bool fetchPicture;
        bool success;
    } cases[] = {
        {"code typed in lower case", "100001", "secret", "abcd", true, true},
        {"account without a lot", "100002", "secret", "ABCD", true, true},
        {"wrong password", "100001", "Secret", "ABCD", true, false},
        {"wrong code", "100001", "secret", "ABCE", true, false},
        {"unknown account", "999999", "secret", "ABCD", true, false},
        {"friend without a password", "", "", "ABCD", true, false},
        {"account not a number", "1e5", "secret", "ABCD", true, false},
        {"account with a blank before", " 100001", "secret", "ABCD", true, false},
        {"account with a blank inside", "100%20001", "secret", "ABCD", true, false},
        {"no picture fetched", "100001", "secret", "ABCD", false, false},
    };
    for (const auto& c : cases) {
        // A fresh client per case, so no cookie or session carries over from the case before.
        GameClient client(world.port);
        if (c.fetchPicture)
            client.get(kCodePicturePath);
        std::string reply = client.post(
            kLoginPath, loginBody(c.uin, loginHash(md5Thrice(c.password), c.code), c.code));
        EXPECT_EQ(isLoginSuccess(reply), c.success) << c.name;
        // A failed attempt must leave no session behind, so the cars page must not answer code "0"
        // after one.
        std::string lot = client.get(kMyCarsPath);
        EXPECT_EQ(attribute(lot, "code") == "0", c.success) << c.name;
    }
}

// A wrong password uses up the picture's code. The right password with the same code then fails,
// and only a new picture lets it in.
TEST(SignIn, APictureCodeServesOneAttemptOnly) {
    RunningWorld world;
    GameClient client(world.port);
    client.get(kCodePicturePath);
    std::string body = loginBody("100001", loginHash(md5Thrice("wrong"), "ABCD"), "ABCD");
    EXPECT_FALSE(isLoginSuccess(client.post(kLoginPath, body)));
    body = loginBody("100001", loginHash(md5Thrice("secret"), "ABCD"), "ABCD");
    EXPECT_FALSE(isLoginSuccess(client.post(kLoginPath, body)));
    client.get(kCodePicturePath);
    EXPECT_TRUE(isLoginSuccess(client.post(kLoginPath, body)));
}

TEST(SignIn, ThePictureIsAPngAndSetsItsCookie) {
    RunningWorld world;
    httplib::Client raw("127.0.0.1", world.port);
    auto res = raw.Get(kCodePicturePath);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The body must begin with the eight-byte PNG file signature.
    EXPECT_EQ(res->body.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_NE(res->get_header_value("Set-Cookie").find("verifysession="), std::string::npos);
}

TEST(SignIn, GamePathsAnswerOnlyWithAValidSession) {
    RunningWorld world;
    GameClient signedIn = world.signedIn();
    const struct {
        bool post;
        std::string path, body, record;
    } paths[] = {
        {false, lotPagePath("100001"), "", "<p type"},
        {false, kFriendListPath, "", "<user"},
        {false, kMyCarsPath, "", "<car carno"},
        {false, kReportHistoryPath, "", "<opuin"},
        {false, newsFeedPath(NewsFeed::cars), "", "<ul>"},
        {true, kParkPath, "parkno=2&carnum=2&cmd=101&pid=0&carid=2000003&opuin=1", ""},
        {true, kTicketPath, "words=x&note=0&type=0&cmd=102&carid=1&parkno=2&opuin=1", ""},
        {true, kReportPath, "cmd=103&parkno=2&uin=1&opuin=1&carid=1", ""},
        {true, kNewCarPath, "cmd=105&carno=1&carcolor=1", ""},
        {true, kSendMessagePath, "type=0&words=hi&id=1&note=0&touin=1", ""},
        {true, kRegisterPath, kRegisterBody, ""},
    };
    httplib::Client anonymous("127.0.0.1", world.port);
    // A cookie of the right shape that this world never issued; it must be refused like no cookie
    // at all.
    httplib::Headers forged = {{"Cookie", "vsession=00112233445566778899aabbccddeeff"}};
    for (const auto& p : paths) {
        for (const httplib::Headers& headers : {httplib::Headers{}, forged}) {
            auto res = p.post ? anonymous.Post(p.path, headers, p.body,
                                               "application/x-www-form-urlencoded")
                              : anonymous.Get(p.path, headers);
            ASSERT_TRUE(res) << p.path;
            // Both the missing and the forged cookie must give -1001 on every path, GET or POST.
            EXPECT_EQ(attribute(res->body, "code"), "-1001") << p.path;
            if (!p.record.empty()) {
                // The record marker must not leak into a refused reply.
                EXPECT_EQ(res->body.find(p.record), std::string::npos) << p.path;
            }
        }
        if (!p.post) {
            // The signed-in client does find the marker, so the absence checked above shows a
            // refusal and not an empty page.
            EXPECT_NE(signedIn.get(p.path).find(p.record), std::string::npos) << p.path;
        }
    }
}

// A sign-in lasts --session-minutes of game time, moved by the clock
// control like everything else; a new sign-in works again.
TEST(SignIn, EndsAfterItsGameMinutesUntilThePlayerSignsInAgain) {
    // The limit is inclusive: with 600 minutes, 599 on still works and 600 on ends the session. A
    // limit of 0 never ends one, even 100 days (100 * 1440 minutes) on.
    const struct {
        int64_t sessionMinutes, advance;
        const char* code;
    } cases[] = {
        {600, 599, "0"},
        {600, 600, "-1004"},
        {0, 100 * 1440, "0"},
    };
    const std::string park = "parkno=2&carnum=2&cmd=101&pid=0&carid=2000003&opuin=100002";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sessionMinutes) + " minutes, " + std::to_string(c.advance) +
                     " on");
        ServerOptions options = testServerOptions();
        options.sessionMinutes = c.sessionMinutes;
        RunningWorld world(testWorldSetup(), options);
        GameClient me = world.signedIn();
        EXPECT_EQ(attribute(me.get(kMyCarsPath), "code"), "0");
        world.advance(c.advance);
        std::string cars = me.get(kMyCarsPath);
        EXPECT_EQ(attribute(cars, "code"), c.code);
        EXPECT_EQ(cars.find("<car carno") != std::string::npos, std::string(c.code) == "0");
        bool ended = std::string(c.code) != "0";
        if (ended) {
            // A POST on an ended session is refused with the same code.
            EXPECT_EQ(attribute(me.post(kParkPath, park), "code"), c.code);
            // Another client's sign-in is a fresh one.
            GameClient again = world.signedIn();
            EXPECT_EQ(attribute(again.get(kMyCarsPath), "code"), "0");
            ASSERT_TRUE(me.signIn("100001", "secret"));
            EXPECT_EQ(attribute(me.get(kMyCarsPath), "code"), "0");
        }
        // The ended sign-in counts once, however many requests met it; the
        // park it refused was not applied.
        EXPECT_EQ(world.stat("100001", "sessions-ended"), ended ? 1 : 0);
        // One sign-in from the start, plus the fresh client's and the re-sign-in, makes 3 when the
        // session ended.
        EXPECT_EQ(world.stat("100001", "sign-ins"), ended ? 3 : 1);
        EXPECT_EQ(world.stat("100001", "applied"), 0);
    }
}

// Demo players numbered from --player on, friends of one another besides the
// friends they share, with the accounts without a lot after them.
TEST(SignIn, SeveralDemoPlayersAreFriendsAndTheNewcomersFollowThem) {
    // With players = 3, uins 100001 to 100003 are demo players, and the two accounts after them
    // have no lot.
    WorldSetup setup = testWorldSetup();
    setup.players = 3;
    RunningWorld world(setup, testServerOptions());
    const std::vector<std::string> demo = {"100001", "100002", "100003"};
    std::vector<std::string> shared;
    for (const std::string& uin : demo) {
        SCOPED_TRACE(uin);
        GameClient me = world.signedIn(uin);
        std::vector<std::string> uins;
        for (const std::string& user : records(me.get(kFriendListPath), "<user", "</user>"))
            uins.push_back(attribute(user, "uin"));
        // The three demo players plus six further friends, with the player's own uin listed first.
        ASSERT_EQ(uins.size(), 3u + 6u);
        EXPECT_EQ(uins.front(), uin);
        for (const std::string& other : demo)
            EXPECT_NE(std::find(uins.begin(), uins.end(), other), uins.end()) << other;
        std::vector<std::string> friends = uins;
        std::erase_if(friends, [&demo](const std::string& u) {
            return std::find(demo.begin(), demo.end(), u) != demo.end();
        });
        // The first player's non-demo friends become the list that the other two must match
        // exactly, order included.
        if (shared.empty())
            shared = friends;
        EXPECT_EQ(friends, shared);
        EXPECT_EQ(records(me.get(kMyCarsPath), "<car carno", "</car>").size(), 4u);
    }
    for (const char* newcomer : {"100004", "100005"}) {
        GameClient me = world.signedIn(newcomer);
        // A newcomer can sign in, but its lot page answers -3990.
        EXPECT_EQ(attribute(me.get(lotPagePath(newcomer)), "code"), "-3990") << newcomer;
    }
    GameClient nobody(world.port);
    // 100006 is past the last account, so its sign-in fails.
    EXPECT_FALSE(nobody.signIn("100006", "secret"));
}

} // namespace
