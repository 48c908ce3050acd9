#pragma once

#include <string>
#include <string_view>

// Short messages to a friend: what a message sends and how much room is left
// for its words. Texts are GBK.

inline constexpr const char* kSendMessagePath = "/cgi-bin/parker_user_sendmsg";

// The most bytes a message's words may take, in the local code page.
inline constexpr int kMessageBytes = 50;

// The body of a message to a friend.
std::string buildMessageBody(std::string_view words, std::string_view account);

// The message field's counters, in bytes of the local code page: "(n/50)",
// and "您还可以输入" + (50 − n) + "个字符".
struct MessageLength {
    std::string used;
    std::string left;
};
MessageLength messageLengthTexts(std::string_view message);
