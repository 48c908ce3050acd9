#include <gtest/gtest.h>

#include "text/digest.h"

namespace {

TEST(LoginDigest, MatchesTheSignInPageScript) {
    EXPECT_EQ(md5Upper(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5Thrice(""), "8B8154F03B75F58A6C702235BF643629");
    EXPECT_EQ(md5Thrice("secret"), "09C510DF26465AEE2F81E716DF44A3B7");
    // The code enters upper-cased, whatever was typed.
    EXPECT_EQ(loginHash(md5Thrice("Abc123!"), "xy7q"), "CD7B9A443678DD2A134302E41F920D03");
    EXPECT_EQ(loginHash(md5Thrice("secret"), "XY7Q"), "432A725B58A756184F6B87BEB2F53DF1");
    // Characters feed their low 8 bits: 中 (U+4E2D) and 文 (U+6587) give 2D 87.
    EXPECT_EQ(md5Upper("\xE4\xB8\xAD\xE6\x96\x87"), "EEFF7AD1AE620ADC859DF95B565CD590");
    // Beyond the first plane a character is two UTF-16 units: D83D DE00 give 3D 00.
    EXPECT_EQ(md5Upper("\xF0\x9F\x98\x80"), "C151C5FA0F424DBF71E349896C45EC16");
    // A byte that starts no whole character counts as itself: C3 41 are two.
    EXPECT_EQ(md5Upper("\xC3\x41"), "DCD9036152AFA26154CD9CEF9868A33E");
}

} // namespace
