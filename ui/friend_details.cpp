/*
 * Opens the friend-details window modally for the friend selected in the main window's friend
 * list, and wires its two buttons.
 */
#include "ui/friend_details.h"

#include "forms/open_window.h"
#include "game/friends.h"
#include "game/tickets.h"
#include "image/runtime_services.h"
#include "image/state.h"

void connectWindowHandlers(FriendDetailsWindow& details, MainWindow& main) {
    details.window.onCreated([&details, &main](const EventArgs&) {
        showCarIconLegend(details);
        fillFriendDetails(details, main);
    });
    details.按钮1.onClicked([&details, &main](const EventArgs&) {
        // After a report, the callback redraws the window's car list for
        // programState().detailFriendAccount.
        reportFromFriendCars(main, details, [&details] {
            showFriendCars(details, programState().detailFriendAccount);
        });
    });
    details.按钮2.onClicked([&details](const EventArgs&) { details.window.close(); });
}

void showFriendDetailsWindow(MainWindow& main) {
    // A negative selected row means no friend is chosen, so nothing opens.
    if (main.超级列表框_好友列表.selectedRow() < 0)
        return;
    auto owner = OpenWindow<FriendDetailsWindow>::open();
    if (!owner)
        return;
    // The handlers are connected before showModal. Their lambdas hold details and main by
    // reference, so both must outlive the window.
    connectWindowHandlers(owner->form(), main);
    runtime().showModal(owner->window());
}
