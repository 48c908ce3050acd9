/*
 * Opens the message window modally for the row picked in the main window's 超级列表框_好友列表 and connects
 * its handlers. Each handler is a lambda holding references to the window's form, the main window
 * or the list 列表框1, so those objects must outlive every handler connected here.
 */
#include "ui/message_window.h"

#include "forms/open_window.h"
#include "game/messages.h"
#include "image/runtime_services.h"

void openMessageWindow(MainWindow& main) {
    // A negative selected row means nothing is picked, so no window is built or shown.
    if (main.超级列表框_好友列表.selectedRow() < 0)
        return;
    // open() may yield nothing, and then nothing is shown; the handlers are connected before
    // showModal, so they are in place when the window first appears.
    if (auto window = OpenWindow<MessageWindow>::open()) {
        connectWindowHandlers(window->form(), main);
        runtime().showModal(window->window());
    }
}

void connectWindowHandlers(MessageWindow& window, MainWindow& main) {
    ListBox& phrases = window.列表框1;
    // One handler is shared by the three events that close the phrase list: the list losing focus,
    // and a press on 编辑框1 or on the window itself.
    auto hidePhrases = [&phrases](const EventArgs&) { phrases.setVisible(false); };

    // clang-format off
    // control                  event                  operation
    window.window.onCreated(                           [&window, &main](const EventArgs&) { initMessageWindow(window, main); });
    window.按钮1.onClicked(                            [&window](const EventArgs&) { submitMessage(window); });
    window.按钮2.onClicked(                            [&window](const EventArgs&) { window.window.close(); });
    window.编辑框1.onChanged(                          [&window](const EventArgs&) { showMessageLength(window); });
    // A release on 标签3 toggles the list, so a second release hides it again.
    window.标签3.onEvent(       kEventMouseRelease,    [&phrases](const EventArgs&) { phrases.setVisible(!phrases.visible()); });
    phrases.onSelectionChanged(                        [&window](const EventArgs&) { choosePhrase(window); });
    phrases.onEvent(            kEventFocusOut,        hidePhrases);
    window.编辑框1.onEvent(     kEventMousePress,      hidePhrases);
    window.window.onEvent(      kEventMousePress,      hidePhrases);
    // clang-format on
}
