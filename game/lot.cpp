/*
 * Fills the main window's lot page from game pages. It shows a lot's owner strip and places, the
 * player's cars in two lists, and the player's ranking among the friends. The texts come from
 * lot_protocol.h, so this file only fetches pages and writes controls. The catalogue is loaded
 * before any car row is built, and the ranking is read from the friend list as it is ordered when
 * fetchMyCars runs.
 */
#include "game/lot.h"

#include <optional>
#include <vector>

#include "game/friends_protocol.h"
#include "game/lot_protocol.h"
#include "game/market.h"
#include "game/requests.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/encoding.h"

namespace {

// Moves each cell vector out of the argument into its own row.
std::vector<ListRow> listRows(std::vector<std::vector<std::string>> cells) {
    std::vector<ListRow> rows;
    rows.reserve(cells.size());
    for (std::vector<std::string>& row : cells)
        rows.push_back(ListRow{std::move(row)});
    return rows;
}

// The game has no lot for the account yet: it may open one. Whatever the
// answer, the player signs in again to see the lot.
void offerRegistration(MainWindow& main) {
    // The menus are set before the question, so a new sign-in is offered whatever the player
    // answers.
    main.菜单_登陆.setVisible(true);
    main.菜单_注销.setVisible(false);
    const std::string question =
        utf8ToLocal("此Voxa号还未开通Voxa停车位！\r\n是否开通？(未必一定能开通)");
    const std::string title = utf8ToLocal("提示：");
    if (runtime().messageBox(question, title, MessageButtons::YesNo, true) != MessageAnswer::Yes)
        return;
    // Only a Yes reaches here. The reply's code chooses the message.
    GameReply reply = postGameForm(kRegisterPath, kRegisterBody);
    showMessage(registrationOutcomeText(reply), title);
}

// The player's place in the friend list as it is ordered now.
void showRanking(MainWindow& main) {
    const ListView& friends = main.超级列表框_好友列表;
    const std::string& account = programState().loginAccount;
    // Searches the rows in their current order, so the place follows the list's present sort.
    // Without a row for the account, the labels keep their old texts.
    for (int r = 0; r < friends.rowCount(); ++r) {
        if (friends.cellText(r, kFriendUin) != account)
            continue;
        std::optional<std::string> above;
        // Row 0 has no row above it, so its gap reads "-".
        if (r > 0)
            above = friends.cellText(r - 1, kFriendTotalMoney);
        RankingTexts texts = rankingTextsOf(r, friends.cellText(r, kFriendCarprice),
                                            friends.cellText(r, kFriendTotalMoney), above);
        main.透明标签_汽车总价.setText(texts.carTotal);
        main.透明标签_排名.setText(texts.place);
        main.透明标签_距上一位还差.setText(texts.gap);
        return;
    }
}

} // namespace

std::vector<std::string> showLot(MainWindow& main, const std::string& account,
                                 const std::string& nickname) {
    ProgramState& state = programState();
    GameReply page = getGamePage(lotPagePath(account));
    // Checked before anything is written, so the labels and list keep the previous lot.
    if (page.code() == kNoLotCode) {
        offerRegistration(main);
        return {};
    }
    // The cars are named from the catalogue, which may still be on its way.
    loadCarCatalogue(main);

    main.透明标签_我的停车场.setText(lotTitle(account, nickname, state.loginAccount));
    main.透明标签_Voxa号码.setText(account);
    LotFigures figures = lotFiguresOf(page);
    main.透明标签_现金.setText(figures.cash);
    // Reads the cash back from its label, so the market label also carries the ten-thousand sign.
    main.标签_车市现金.setText(utf8ToLocal("现金：") + main.透明标签_现金.text());
    main.透明标签_经验.setText(figures.score);
    main.透明标签_等级.setText(figures.level);
    main.透明标签_状态.setText(figures.state);
    main.透明标签_开通时间.setText(figures.since);

    std::vector<LotPlace> places = lotPlacesOf(page.text());
    std::vector<std::vector<std::string>> rows;
    for (const LotPlace& place : places)
        rows.push_back(lotRowOf(place, state));
    main.超级列表框_我的车场.setRows(listRows(std::move(rows)));
    return freePlacesOf(places);
}

void fetchMyCars(MainWindow& main) {
    ProgramState& state = programState();
    GameReply page = getGamePage(kMyCarsPath);
    loadCarCatalogue(main);

    std::vector<ParkedCar> cars = ownCarsOf(page.text());
    // Gives one nick per car, so nicks[k] pairs with cars[k]. Friends are read only as far as the
    // friend list has rows.
    std::vector<std::string> nicks =
        lotOwnerNicksOf(cars, state, main.超级列表框_好友列表.rowCount());
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < cars.size(); ++k)
        rows.push_back(myCarRowOf(cars[k], nicks[k], state));
    // The market shows the same cars without the minute counter.
    main.超级列表框_车市我的车辆.setRows(listRows(rows));
    // The rows are moved only here, after the market list has taken its copy.
    main.超级列表框_我的汽车.setRows(listRows(std::move(rows)));

    showRanking(main);
    main.透明标签_汽车数量.setText(std::to_string(cars.size()));
}

void showMyLot(MainWindow& main) {
    // Without a nickname; lotTitle uses the own-lot title for the login account anyway.
    showLot(main, programState().loginAccount);
}

void refreshLotInformation(MainWindow& main) {
    // The account is the one in the owner strip, which showLot last filled, titled again with the
    // stored owner nick.
    showLot(main, main.透明标签_Voxa号码.text(), programState().lotOwnerNick);
    fetchMyCars(main);
}

void showLotMenu(MainWindow& main) {
    const bool ownLot = main.透明标签_Voxa号码.text() == programState().loginAccount;
    main.菜单_贴条.setEnabled(ownLot);
    main.菜单_车场操作.popup();
}
