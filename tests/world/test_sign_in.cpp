#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"
#include "text/digest.h"

using namespace world;

namespace {

const std::string kSuccess = "\xB5\xC7\xC2\xBD\xB3\xC9\xB9\xA6"; // 登陆成功 in GBK

std::string loginBody(const std::string& uin, const std::string& hash, const std::string& code) {
    return "u1=http%3A%2F%2F127.0.0.1%2Fok&fp=loginerroralert&h=1&u=" + uin + "&p=" + hash +
           "&verifycode=" + code + "&aid=15000101&from_ui=1";
}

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
        GameClient client(world.port);
        if (c.fetchPicture)
            client.get("/getimage");
        std::string reply = client.post(
            "/login", loginBody(c.uin, loginHash(md5Thrice(c.password), c.code), c.code));
        EXPECT_EQ(reply.find(kSuccess) != std::string::npos, c.success) << c.name;
        std::string lot = client.get("/cgi-bin/parker_user_info?field=3");
        EXPECT_EQ(attribute(lot, "code") == "0", c.success) << c.name;
    }
}

TEST(SignIn, APictureCodeServesOneAttemptOnly) {
    RunningWorld world;
    GameClient client(world.port);
    client.get("/getimage");
    std::string body = loginBody("100001", loginHash(md5Thrice("wrong"), "ABCD"), "ABCD");
    EXPECT_EQ(client.post("/login", body).find(kSuccess), std::string::npos);
    body = loginBody("100001", loginHash(md5Thrice("secret"), "ABCD"), "ABCD");
    EXPECT_EQ(client.post("/login", body).find(kSuccess), std::string::npos);
    client.get("/getimage");
    EXPECT_NE(client.post("/login", body).find(kSuccess), std::string::npos);
}

TEST(SignIn, ThePictureIsAPngAndSetsItsCookie) {
    RunningWorld world;
    httplib::Client raw("127.0.0.1", world.port);
    auto res = raw.Get("/getimage");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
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
        {false, "/cgi-bin/parker_user_front?uin=100001", "", "<p type"},
        {false, "/cgi-bin/parker_user_friendpark", "", "<user"},
        {false, "/cgi-bin/parker_user_info?field=3", "", "<car carno"},
        {false, "/cgi-bin/parker_user_report_history", "", "<opuin"},
        {false, "/cgi-bin/parker_user_dynamic?type=1", "", "<ul>"},
        {true, "/cgi-bin/parker_user_action",
         "parkno=2&carnum=2&cmd=101&pid=0&carid=2000003&opuin=1", ""},
        {true, "/cgi-bin/parker_user_pin", "words=x&note=0&type=0&cmd=102&carid=1&parkno=2&opuin=1",
         ""},
        {true, "/cgi-bin/parker_user_report", "cmd=103&parkno=2&uin=1&opuin=1&carid=1", ""},
        {true, "/cgi-bin/parker_user_newcar", "cmd=105&carno=1&carcolor=1", ""},
        {true, "/cgi-bin/parker_user_sendmsg", "type=0&words=hi&id=1&note=0&touin=1", ""},
        {true, "/cgi-bin/parker_user_register", "uin=NaN", ""},
    };
    httplib::Client anonymous("127.0.0.1", world.port);
    httplib::Headers forged = {{"Cookie", "vsession=00112233445566778899aabbccddeeff"}};
    for (const auto& p : paths) {
        for (const httplib::Headers& headers : {httplib::Headers{}, forged}) {
            auto res = p.post ? anonymous.Post(p.path, headers, p.body,
                                               "application/x-www-form-urlencoded")
                              : anonymous.Get(p.path, headers);
            ASSERT_TRUE(res) << p.path;
            EXPECT_EQ(attribute(res->body, "code"), "-1001") << p.path;
            if (!p.record.empty()) {
                EXPECT_EQ(res->body.find(p.record), std::string::npos) << p.path;
            }
        }
        if (!p.post) {
            EXPECT_NE(signedIn.get(p.path).find(p.record), std::string::npos) << p.path;
        }
    }
}

} // namespace
