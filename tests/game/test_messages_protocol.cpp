/*
 * Checks the message request body and the length counters shown while the player types.
 */
#include <gtest/gtest.h>
#include <string>

#include "game/messages_protocol.h"
#include "text/encoding.h"

namespace {

TEST(Messages, BodyAndCounters) {
    EXPECT_EQ(buildMessageBody(utf8ToLocal("你好"), "200"),
              "type=0&words=" + utf8ToLocal("你好") + "&id=1&note=0&touin=200");
    // Typed words cannot end their field or add one.
    EXPECT_EQ(buildMessageBody("a&touin=1", "200"),
              "type=0&words=a%26touin%3D1&id=1&note=0&touin=200");

    struct Case {
        std::string message;
        const char* used;
        const char* left;
    } cases[] = {
        {"", "(0/50)", "您还可以输入50个字符"},
        {"0123456789", "(10/50)", "您还可以输入40个字符"},
        {utf8ToLocal("你好"), "(4/50)", "您还可以输入46个字符"},
    };
    for (const Case& c : cases) {
        // Counts are bytes in the local encoding against a limit of 50: two Chinese characters
        // take 4, leaving 46.
        MessageLength length = messageLengthTexts(c.message);
        EXPECT_EQ(length.used, c.used);
        EXPECT_EQ(localToUtf8(length.left), c.left);
    }
}

} // namespace
