/*
 * Tests the login steps: the password digest, the login hash built from it and the typed code, the
 * form body sent, the encoded success address and how the reply page is recognised. FormBody is
 * tested last, since buildLoginBody relies on its rule that only typed values are encoded.
 */
#include <gtest/gtest.h>

#include "game/form_body.h"
#include "game/login_protocol.h"
#include "text/digest.h"
#include "text/encoding.h"

namespace {

TEST(LoginDigests, GbkTextsCountByTheirCharacters) {
    EXPECT_EQ(passwordDigest("secret"), "09CE0FA1609C8EE1A205E12A9CD44A70");
    // A GBK password digests like the same characters in UTF-8.
    EXPECT_EQ(passwordDigest(utf8ToLocal("密码")), md5Thrice("密码"));
}

// The code is trimmed and upper-cased before hashing, so " AB1C  " hashes the same as "aB1c".
TEST(LoginDigests, CodeIsHashedUpperCaseAndFieldsTrimmed) {
    const std::string expected = "41B517D927FE95F5CF7D97F51F14CFCF";
    EXPECT_EQ(loginHashFromDigest(passwordDigest("secret"), "aB1c"), expected);
    EXPECT_EQ(loginHashFromDigest(passwordDigest("secret"), " AB1C  "), expected);
}

TEST(LoginBody, CarriesTrimmedTypedValuesSafely) {
    // The first argument is passed through already encoded, and the account is trimmed of spaces.
    const std::string body = buildLoginBody("http%3A%2F%2Fh%2Fok", " 10001 ", "HASH", "ab1c");
    EXPECT_EQ(body, "u1=http%3A%2F%2Fh%2Fok&fp=loginerroralert&h=1&u=10001&p=HASH"
                    "&verifycode=ab1c&aid=15000101&from_ui=1");
    // A typed "&" or "=" cannot add a field.
    EXPECT_EQ(buildLoginBody("x", "1&h=2", "P", "a=b%"),
              "u1=x&fp=loginerroralert&h=1&u=1%26h%3D2&p=P&verifycode=a%3Db%25&aid=15000101"
              "&from_ui=1");
}

// A fixed path and query are appended to the base address, and the whole address is then
// percent-encoded.
TEST(LoginBody, SuccessAddressIsEncoded) {
    EXPECT_EQ(loginSuccessAddress("http://127.0.0.1:8080"),
              "http%3A%2F%2F127.0.0.1%3A8080%2Fvoxahome_v2%2Fparker%2Floginok.html%3Fret%3D1");
}

TEST(LoginReply, SuccessAnywhereInTheGbkPage) {
    const std::string ok = utf8ToLocal("登陆成功");
    EXPECT_TRUE(isLoginSuccess(ok));
    EXPECT_TRUE(isLoginSuccess("<html>" + ok + "</html>"));
    EXPECT_FALSE(isLoginSuccess(""));
    EXPECT_FALSE(isLoginSuccess("登陆成功")); // UTF-8 bytes are not the GBK text
}

TEST(FormBody, EncodesOnlyTypedValues) {
    FormBody body;
    // add passes values through unchanged, so "a%3D" is not encoded again; addTyped encodes "+" as
    // %2B but leaves the GBK bytes as they are.
    body.add("cmd", "101").addTyped("word", utf8ToLocal("好+1")).add("u1", "a%3D");
    EXPECT_EQ(body.text(), "cmd=101&word=" + utf8ToLocal("好") + "%2B1&u1=a%3D");
}

} // namespace
