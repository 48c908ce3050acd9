#include "ui/account_settings.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "forms/layout_builder.h"
#include "forms/main_window_layout.h"
#include "game/friends_protocol.h"
#include "game/settings_lists.h"
#include "image/state.h"
#include "text/encoding.h"
#include "ui/account_settings_store.h"
#include "ui/account_store.h"
#include "ui/store_notice.h"

namespace {

// The names the lists are kept under.
constexpr std::string_view kNoTicketList = "no-ticket";
constexpr std::string_view kNoParkList = "no-park";
// What the settings friend list shows in the no-park list's third column.
constexpr const char* kNoPlace = "-";

std::string flag(bool on) {
    return on ? "1" : "0";
}

// The options of the page, each kept under its control's layout name.
template <class Visit> void forEachOption(MainWindow& m, Visit&& visit) {
    visit("选择框1", m.选择框1);
    visit("编辑框1", m.编辑框1);
    visit("编辑框3", m.编辑框3);
    visit("选择框2", m.选择框2);
    visit("编辑框2", m.编辑框2);
    visit("选择框3", m.选择框3);
    visit("选择框4", m.选择框4);
    visit("单选框1", m.单选框1);
    visit("单选框2", m.单选框2);
    visit("编辑框_举报数量", m.编辑框_举报数量);
    visit("编辑框_工作时间", m.编辑框_工作时间);
    visit("编辑框_随机偏移", m.编辑框_随机偏移);
}

std::string valueOf(const CheckBox& box) {
    return flag(box.checked());
}
std::string valueOf(const RadioButton& button) {
    return flag(button.checked());
}
std::string valueOf(const EditBox& box) {
    return box.text();
}

void setValue(CheckBox& box, const std::string& value) {
    box.setChecked(value == "1");
}
// Checking one radio button of the group unchecks the other.
void setValue(RadioButton& button, const std::string& value) {
    if (value == "1")
        button.setChecked(true);
}
void setValue(EditBox& box, const std::string& value) {
    box.setText(value);
}

// The option's value as the window's layout starts it.
std::string initialValue(const char* name) {
    static const WindowLayout layout = mainWindowLayout();
    const ControlLayout* control = findControl(layout, utf8ToLocal(name));
    if (!control)
        return {};
    if (control->kind == ControlKind::EditBox)
        return control->caption;
    return flag(control->checked);
}

// Whose settings the page shows, and the store they are written to.
struct LiveSettings {
    std::optional<std::string> file;
    AccountSettingsStore store;
    std::string player;
    bool restoring = false;

    // The store of the player still signed in; null otherwise.
    AccountSettingsStore* storeOfPlayer() {
        if (restoring || player.empty() || player != programState().loginAccount)
            return nullptr;
        return &store;
    }
};

LiveSettings& live() {
    static LiveSettings settings;
    return settings;
}

void fillList(ListView& list, const std::vector<AccountSettingsStore::ListRow>& rows,
              bool withPlace) {
    list.clear();
    for (const AccountSettingsStore::ListRow& row : rows) {
        std::vector<std::string> cells = {row.account, row.nickname};
        if (withPlace)
            cells.push_back(kNoPlace);
        list.addRow(std::move(cells));
    }
}

// A change the store did not keep is told to the player, once a run.
void checkKept(MainWindow& main, const AccountSettingsStore& store, bool kept) {
    if (kept)
        return;
    reportUnsavedChange(store.failure());
    showUnsavedNotice(main);
}

void keepAddedRow(MainWindow& main, const ListView& list, std::string_view name, int row) {
    AccountSettingsStore* store = live().storeOfPlayer();
    if (store && row >= 0)
        checkKept(main, *store,
                  store->addListRow(live().player, name,
                                    {list.cellText(row, kSettingsFriendUin),
                                     list.cellText(row, kSettingsFriendNick)}));
}

void keepRemovedRow(MainWindow& main, std::string_view name,
                    const std::optional<std::string>& account) {
    AccountSettingsStore* store = live().storeOfPlayer();
    if (store && account)
        checkKept(main, *store, store->removeListRow(live().player, name, *account));
}

} // namespace

const std::string& accountSettingsFile() {
    std::optional<std::string>& file = live().file;
    if (!file)
        file = defaultAccountStorePath();
    return *file;
}

void setAccountSettingsFile(std::string path) {
    LiveSettings& settings = live();
    settings.store.close();
    settings.player.clear();
    settings.file = std::move(path);
}

void restoreAccountSettings(MainWindow& main) {
    LiveSettings& settings = live();
    settings.player = programState().loginAccount;
    // Opened afresh: the login may just have made the file.
    settings.store.open(accountSettingsFile());
    if (settings.player.empty())
        return;
    // A write-protected file opens for reading: the page shows what it holds,
    // and the player learns now that changes will not be kept.
    checkKept(main, settings.store, !settings.store.readOnly());
    settings.restoring = true;
    const std::map<std::string, std::string> stored = settings.store.options(settings.player);
    forEachOption(main, [&stored](const char* name, auto& control) {
        auto value = stored.find(name);
        setValue(control, value != stored.end() ? value->second : initialValue(name));
    });
    fillList(main.超级列表框_不贴条列表, settings.store.listRows(settings.player, kNoTicketList),
             false);
    fillList(main.超级列表框_设置不停车列表, settings.store.listRows(settings.player, kNoParkList),
             true);
    settings.restoring = false;
}

void saveAccountOptions(MainWindow& main) {
    AccountSettingsStore* store = live().storeOfPlayer();
    if (!store)
        return;
    std::vector<std::pair<std::string, std::string>> values;
    forEachOption(main, [&values](const char* name, const auto& control) {
        values.emplace_back(name, valueOf(control));
    });
    checkKept(main, *store, store->saveOptions(live().player, values));
}

void addNoTicketFriend(MainWindow& main) {
    keepAddedRow(main, main.超级列表框_不贴条列表, kNoTicketList, addToNoTicketList(main));
}

void addNoParkFriend(MainWindow& main) {
    keepAddedRow(main, main.超级列表框_设置不停车列表, kNoParkList, addToNoParkList(main));
}

void removeNoTicketFriend(MainWindow& main) {
    keepRemovedRow(main, kNoTicketList, removeFromNoTicketList(main));
}

void removeNoParkFriend(MainWindow& main) {
    keepRemovedRow(main, kNoParkList, removeFromNoParkList(main));
}
