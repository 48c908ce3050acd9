#include "ui/account_settings.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "forms/layout_builder.h"
#include "forms/main_window_layout.h"
#include "game/settings_lists.h"
#include "image/state.h"
#include "text/encoding.h"
#include "ui/account_settings_store.h"
#include "ui/account_store.h"

namespace {

// The names the lists are kept under.
constexpr std::string_view kNoTicketList = "no-ticket";
constexpr std::string_view kNoParkList = "no-park";
// What the settings friend list shows in the no-park list's third column.
constexpr const char* kNoPlace = "-";

std::string flag(bool on) {
    return on ? "1" : "0";
}

// One option of the page: kept under the control's layout name (UTF-8), read
// from and written to the control.
struct Option {
    const char* name;
    std::string (*read)(MainWindow&);
    void (*write)(MainWindow&, const std::string&);
};

#define VOXA_CHECK_OPTION(control)                                                                  \
    Option {                                                                                        \
#control,                                                                                   \
            [](MainWindow &                                                                         \
               m) { return flag(m.control.checked()); },                                            \
                                                      [](MainWindow & m,                            \
                                                         const std::string&                         \
                                                             v) { m.control.setChecked(v == "1"); } \
    }
// Radio buttons of one group: setting the chosen one unsets the other.
#define VOXA_RADIO_OPTION(control)                                                                 \
    Option {                                                                                       \
#control, [](MainWindow& m) { return flag(m.control.checked()); },                         \
            [](MainWindow& m, const std::string& v) {                                              \
                if (v == "1")                                                                      \
                    m.control.setChecked(true);                                                    \
            }       \
    }
#define VOXA_TEXT_OPTION(control)                                                                  \
    Option {                                                                                       \
#control,                                                                                  \
            [](MainWindow &                                                                        \
               m) { return m.control.text(); }, [](MainWindow & m,                                 \
                                                   const std::string& v) { m.control.setText(v); } \
    }

const Option kOptions[] = {
    VOXA_CHECK_OPTION(选择框1),        VOXA_TEXT_OPTION(编辑框1),  VOXA_TEXT_OPTION(编辑框3),
    VOXA_CHECK_OPTION(选择框2),        VOXA_TEXT_OPTION(编辑框2),  VOXA_CHECK_OPTION(选择框3),
    VOXA_CHECK_OPTION(选择框4),        VOXA_RADIO_OPTION(单选框1), VOXA_RADIO_OPTION(单选框2),
    VOXA_TEXT_OPTION(编辑框_举报数量),
};

#undef VOXA_CHECK_OPTION
#undef VOXA_RADIO_OPTION
#undef VOXA_TEXT_OPTION

// The option's value as the window's layout starts it.
std::string initialValue(const Option& option) {
    static const WindowLayout layout = mainWindowLayout();
    const ControlLayout* control = findControl(layout, utf8ToLocal(option.name));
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

void keepAddedRow(const ListView& list, std::string_view name, int row) {
    AccountSettingsStore* store = live().storeOfPlayer();
    if (store && row >= 0)
        store->addListRow(live().player, name, {list.cellText(row, 0), list.cellText(row, 1)});
}

void keepRemovedRow(std::string_view name, const std::optional<std::string>& account) {
    AccountSettingsStore* store = live().storeOfPlayer();
    if (store && account)
        store->removeListRow(live().player, name, *account);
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
    settings.restoring = true;
    const std::map<std::string, std::string> stored = settings.store.options(settings.player);
    for (const Option& option : kOptions) {
        auto value = stored.find(option.name);
        option.write(main, value != stored.end() ? value->second : initialValue(option));
    }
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
    for (const Option& option : kOptions)
        values.emplace_back(option.name, option.read(main));
    store->saveOptions(live().player, values);
}

void addNoTicketFriend(MainWindow& main) {
    keepAddedRow(main.超级列表框_不贴条列表, kNoTicketList, addToNoTicketList(main));
}

void addNoParkFriend(MainWindow& main) {
    keepAddedRow(main.超级列表框_设置不停车列表, kNoParkList, addToNoParkList(main));
}

void removeNoTicketFriend(MainWindow& main) {
    keepRemovedRow(kNoTicketList, removeFromNoTicketList(main));
}

void removeNoParkFriend(MainWindow& main) {
    keepRemovedRow(kNoParkList, removeFromNoParkList(main));
}
