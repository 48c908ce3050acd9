/*
 * Checks that hexText writes two digits per byte, upper case unless lower is asked.
 */
#include <gtest/gtest.h>

#include "text/hex.h"

namespace {

TEST(HexText, TwoDigitsPerByteInEitherCase) {
    EXPECT_EQ(hexText(std::string_view("\x0F\xA0\x00", 3)), "0FA000");
    EXPECT_EQ(hexText("\xAB", HexCase::Lower), "ab");
    EXPECT_EQ(hexText(""), "");
}

} // namespace
