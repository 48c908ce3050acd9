#include "game/messages.h"

#include "forms/open_window.h"
#include "game/news_protocol.h"
#include "game/requests.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

// The friend list's columns that name the recipient.
constexpr int kAccountColumn = 0;
constexpr int kNickColumn = 1;

void initMessageWindow(MessageWindow& window, MainWindow& main) {
    ListView& friends = main.超级列表框_好友列表;
    const int row = friends.selectedRow();
    ProgramState& state = programState();
    state.messageRecipientNick = friends.cellText(row, kNickColumn);
    state.messageRecipientAccount = friends.cellText(row, kAccountColumn);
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

} // namespace

bool sendMessage(const std::string& words, const std::string& account) {
    GameReply reply =
        postGameForm("/cgi-bin/parker_user_sendmsg", buildMessageBody(words, account));
    const bool sent = reply.succeeded();
    showMessage(sent ? utf8ToLocal("留言成功！") : std::string("??"), utf8ToLocal("提示"));
    return sent;
}

void openMessageWindow(MainWindow& main) {
    if (main.超级列表框_好友列表.selectedRow() < 0)
        return;
    if (auto window = OpenWindow<MessageWindow>::open()) {
        connectMessageWindowHandlers(window->form(), main);
        runtime().showModal(window->window());
    }
}

void connectMessageWindowHandlers(MessageWindow& window, MainWindow& main) {
    ListBox& phrases = window.列表框1;
    auto hidePhrases = [&phrases](const EventArgs&) { phrases.setVisible(false); };

    // clang-format off
    // control                  event                  operation
    window.window.onCreated(                           [&window, &main](const EventArgs&) { initMessageWindow(window, main); });
    window.按钮1.onClicked(                            [&window](const EventArgs&) { submitMessage(window); });
    window.按钮2.onClicked(                            [&window](const EventArgs&) { window.window.close(); });
    window.编辑框1.onChanged(                          [&window](const EventArgs&) { showMessageLength(window); });
    window.标签3.onEvent(       kEventMouseRelease,    [&phrases](const EventArgs&) { phrases.setVisible(!phrases.visible()); });
    phrases.onSelectionChanged(                        [&window](const EventArgs&) { choosePhrase(window); });
    phrases.onEvent(            kEventFocusOut,        hidePhrases);
    window.编辑框1.onEvent(     kEventMousePress,      hidePhrases);
    window.window.onEvent(      kEventMousePress,      hidePhrases);
    // clang-format on
}
