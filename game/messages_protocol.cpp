#include "game/messages_protocol.h"

#include "game/form_body.h"
#include "text/encoding.h"

std::string buildMessageBody(std::string_view words, std::string_view account) {
    // The words and the account go as typed, except that neither can end its
    // field or add one.
    return FormBody()
        .add("type", "0")
        .addTyped("words", words)
        .add("id", "1")
        .add("note", "0")
        .addTyped("touin", account)
        .text();
}

MessageLength messageLengthTexts(std::string_view message) {
    const int used = static_cast<int>(message.size());
    return {"(" + std::to_string(used) + "/" + std::to_string(kMessageBytes) + ")",
            utf8ToLocal("您还可以输入") + std::to_string(kMessageBytes - used) +
                utf8ToLocal("个字符")};
}
