/*
 * Drives the message window opened from the main window's friend list, using a modal hook that
 * binds the form and works it while it is open. The first test sends to a friend taken from the
 * game world and checks the cleared field, the reset counters, the window title and the text
 * arriving in that friend's lot news on the server. The second test selects an account the world
 * does not hold, so the send is refused and the text stays. It then checks that the phrase list
 * 列表框1 opens from 标签3, fills the field when a phrase is chosen, and hides again.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "forms/message_window.h"
#include "game/friends_protocol.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "text/entities.h"
#include "ui/message_window.h"

namespace {

class Messages : public GameTest {
protected:
    // Picks the first friend of the world in the friend list.
    std::string pickFriend() {
        // Returns an empty string when the player has no friends, and the test asserts against
        // that before going on. Otherwise the first friend is appended to the list and that new
        // last row is selected, so the window opens for it.
        std::vector<FriendRecord> friends = friendsOfPlayer();
        if (friends.empty())
            return "";
        ListView& list = main().超级列表框_好友列表;
        list.addRow({friends[0].uin, friends[0].nick});
        list.selectRow(list.rowCount() - 1);
        return friends[0].uin;
    }
};

TEST_F(Messages, SentToAFriendEmptiesTheFieldAndCountsAgain) {
    const std::string account = pickFriend();
    ASSERT_FALSE(account.empty());
    std::string title;
    // The hook runs while the window is modal, so every check on the form must happen here, before
    // openMessageWindow returns.
    runtime.setModalHook([&](Window& window) {
        std::optional<MessageWindow> message = bindMessageWindow(window);
        ASSERT_TRUE(message);
        title = window.title();
        // 标签1 counts the bytes of the local-encoded text. "你好" takes four bytes and "&hi" three,
        // giving 7 of 50.
        message->编辑框1.setText(utf8ToLocal("你好&hi"));
        EXPECT_EQ(message->标签1.text(), "(7/50)");
        message->按钮1.click();
        EXPECT_EQ(message->编辑框1.text(), "");
        EXPECT_EQ(message->标签1.text(), "(0/50)");
        EXPECT_EQ(localToUtf8(message->标签2.text()), "您还可以输入50个字符");
        // A successful send leaves the window open for further messages, and 按钮2 is clicked to end
        // the hook.
        EXPECT_TRUE(window.isOpen()) << "several messages from one opening";
        message->按钮2.click();
    });
    openMessageWindow(main());
    EXPECT_EQ(title, utf8ToLocal("给") + main().超级列表框_好友列表.cellText(0, kFriendNick) + "(" +
                         account + utf8ToLocal(")留言"));
    EXPECT_EQ(runtime.messageTextsUtf8(), std::vector<std::string>{"留言成功！"});
    // The words reach the friend's lot feed, "&" and all.
    const std::string feed = world.server->withWorld([&](world::World& w) {
        // The selected account is a numeric player id, which findPlayer takes as an integer.
        const world::Player& to = w.player(w.findPlayer(std::stoull(account)));
        return to.lotNews.empty() ? std::string() : to.lotNews.back().markup;
    });
    // The feed markup is converted to local encoding, its hex entities are decoded, and it is
    // converted back to UTF-8 before searching, so the "&" can be matched as typed.
    EXPECT_NE(localToUtf8(decodeHexEntities(utf8ToLocal(feed))).find("你好&hi"), std::string::npos)
        << feed;
}

TEST_F(Messages, RefusalKeepsTheWordsAndPhrasesReplaceThem) {
    // "999" names no player of the world, so the send from this row is refused.
    main().超级列表框_好友列表.addRow({"999", "stranger"});
    main().超级列表框_好友列表.selectRow(0);
    runtime.setModalHook([&](Window& window) {
        std::optional<MessageWindow> message = bindMessageWindow(window);
        ASSERT_TRUE(message);
        message->编辑框1.setText("hello");
        message->按钮1.click();
        // After the refusal the typed text is still in 编辑框1.
        EXPECT_EQ(message->编辑框1.text(), "hello");

        EXPECT_FALSE(message->列表框1.visible());
        message->标签3.emitEvent(kEventMouseRelease);
        EXPECT_TRUE(message->列表框1.visible());
        // Choosing phrase 1 replaces the text, hides the list and recounts 标签1 from the new byte
        // length.
        message->列表框1.choose(1);
        EXPECT_EQ(localToUtf8(message->编辑框1.text()), "你的车很漂亮啊！( ⊙o⊙ )哇");
        EXPECT_FALSE(message->列表框1.visible());
        EXPECT_EQ(message->标签1.text(),
                  "(" + std::to_string(message->编辑框1.text().size()) + "/50)");
        message->标签3.emitEvent(kEventMouseRelease);
        // A mouse press in 编辑框1 hides the list that the release on 标签3 just reopened.
        message->编辑框1.emitEvent(kEventMousePress);
        EXPECT_FALSE(message->列表框1.visible());
    });
    openMessageWindow(main());
    // Exactly one message box is shown over the whole run, the refusal's, so the refused send
    // produced no success message.
    EXPECT_EQ(runtime.messageTextsUtf8(), std::vector<std::string>{"??"});
}

} // namespace
