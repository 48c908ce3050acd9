#include "game/messages.h"

#include "game/activity.h"
#include "game/friends_protocol.h"
#include "game/messages_protocol.h"
#include "game/requests.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

// What a message the game did not take shows: any answer but success, an
// empty reply included, ends here, and the reply names no reason to give the
// player. The typed words stay in the window for another try.
constexpr const char* kMessageNotSent = "??";

} // namespace

void initMessageWindow(MessageWindow& window, MainWindow& main) {
    ListView& friends = main.超级列表框_好友列表;
    const int row = friends.selectedRow();
    ProgramState& state = programState();
    state.messageRecipientNick = friends.cellText(row, kFriendNick);
    state.messageRecipientAccount = friends.cellText(row, kFriendUin);
    window.window.setTitle(utf8ToLocal("给") + state.messageRecipientNick + "(" +
                           state.messageRecipientAccount + utf8ToLocal(")留言"));
}

void submitMessage(MessageWindow& window) {
    if (sendMessage(window.编辑框1.text(), programState().messageRecipientAccount))
        window.编辑框1.setText("");
}

void showMessageLength(MessageWindow& window) {
    MessageLength length = messageLengthTexts(window.编辑框1.text());
    window.标签1.setText(length.used);
    window.标签2.setText(length.left);
}

void choosePhrase(MessageWindow& window) {
    const int line = window.列表框1.currentIndex();
    if (line >= 0)
        window.编辑框1.setText(window.列表框1.itemText(line));
    window.列表框1.setVisible(false);
}

bool sendMessage(const std::string& words, const std::string& account) {
    GameReply reply = postGameForm(kSendMessagePath, buildMessageBody(words, account));
    // The words themselves stay out of the log: they are the player's.
    recordCommand(utf8ToLocal("留言"), {account, {}, {}}, reply);
    const bool sent = reply.succeeded();
    showMessage(sent ? utf8ToLocal("留言成功！") : std::string(kMessageNotSent),
                utf8ToLocal("提示"));
    return sent;
}
