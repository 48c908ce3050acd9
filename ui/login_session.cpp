#include "ui/login_session.h"

#include <memory>
#include <optional>
#include <string>

#include "forms/open_window.h"
#include "game/friends.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/lot.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/support.h"
#include "ui/account_settings.h"
#include "ui/account_store.h"
#include "ui/activity_sink.h"
#include "ui/store_notice.h"

namespace {

// What the password field shows for a remembered account: the store keeps a
// digest, never the password, and the digest is what signs in.
constexpr const char* kStoredPasswordPlaceholder = "********";

// The login window's working state while it is open.
struct LoginSession {
    std::unique_ptr<OpenWindow<LoginWindow>> owner;
    AccountStore store;
    // The remembered digest stands for the password only for the account it
    // was stored under, and only while the placeholder is untouched.
    std::optional<std::string> storedDigest;
    std::string digestAccount;
    bool fillingPassword = false;
    // A login request is under way: the window stays live while it waits.
    bool submitting = false;

    void setPasswordField(LoginWindow& login, const std::string& text) {
        fillingPassword = true;
        login.编辑框Voxa密码.setText(text);
        fillingPassword = false;
    }

    std::optional<std::string> digestFor(const std::string& account) const {
        if (storedDigest && std::string(trimSpaces(account)) == digestAccount)
            return storedDigest;
        return std::nullopt;
    }
};

void loadSavedAccounts(LoginWindow& login, LoginSession& session, const std::string& storePath) {
    if (!session.store.open(storePath))
        return;
    for (const AccountStore::Entry& entry : session.store.list())
        login.组合框Voxa账号.addItem(entry.id, entry.recordNumber);
}

void fillSavedPassword(LoginWindow& login, LoginSession& session) {
    std::optional<std::string> digest =
        session.store.findPass(trimSpaces(login.组合框Voxa账号.text()));
    if (!digest)
        return;
    session.setPasswordField(login, kStoredPasswordPlaceholder);
    session.storedDigest = std::move(digest);
    session.digestAccount = std::string(trimSpaces(login.组合框Voxa账号.text()));
}

// The player edits the password field: a remembered password gives way to
// what is typed, without the placeholder in front of it.
void passwordEdited(LoginWindow& login, LoginSession& session) {
    if (session.fillingPassword || !session.storedDigest)
        return;
    session.storedDigest.reset();
    const std::string text = login.编辑框Voxa密码.text();
    const std::string placeholder = kStoredPasswordPlaceholder;
    session.setPasswordField(login, text.starts_with(placeholder) ? text.substr(placeholder.size())
                                                                  : std::string());
}

void signIn(LoginWindow& login, LoginSession& session, const std::function<void()>& signedIn) {
    // The request lets window events run; a second press meanwhile is ignored.
    if (session.submitting)
        return;
    session.submitting = true;
    login.登陆按钮.setEnabled(false);
    LoginResult result = submitLogin(login, session.digestFor(login.组合框Voxa账号.text()));
    login.登陆按钮.setEnabled(true);
    session.submitting = false;
    if (!result.success)
        return;
    session.storedDigest.reset();
    if (!rememberAccount(session.store, result))
        reportUnsavedChange(session.store.failure());
    if (signedIn)
        signedIn();
    login.window.close();
}

void connectLoginHandlers(LoginSession& session, const std::string& storePath,
                          const std::function<void()>& signedIn) {
    LoginWindow& login = session.owner->form();
    login.window.onEvent(0, [&session, &login, storePath](const EventArgs&) {
        // The picture waits for the window to be on the screen: fetching it
        // loads the HTTP library and may wait for a slow service.
        runtime().whenOnScreen(login.window,
                               [&login] { showVerificationPicture(login.画板验证码); });
        loadSavedAccounts(login, session, storePath);
    });
    login.组合框Voxa账号.onSelectionChanged(
        [&session, &login](const EventArgs&) { fillSavedPassword(login, session); });
    login.编辑框Voxa密码.onChanged(
        [&session, &login](const EventArgs&) { passwordEdited(login, session); });
    login.画板验证码.onEvent(kEventMousePress,
                             [&login](const EventArgs&) { reloadLoginPicture(login); });
    login.登陆按钮.onClicked(
        [&session, &login, signedIn](const EventArgs&) { signIn(login, session, signedIn); });
    login.登陆按钮1.onClicked([](const EventArgs&) { runtime().exitProgram(0); });
    login.按钮10.onClicked([&session](const EventArgs&) {
        if (!session.store.clear())
            reportUnsavedChange(session.store.failure());
    });
}

} // namespace

void runLoginWindow(const std::string& storePath, const std::function<void()>& signedIn) {
    runLoginWindow(storePath, nullptr, signedIn);
}

void runLoginWindow(const std::string& storePath, const std::function<Window*()>& onScreen,
                    const std::function<void()>& signedIn) {
    // The login window is the first the player sees: its frame goes up first.
    auto owner = OpenWindow<LoginWindow>::open(nullptr, Window::Framing::modalFrameFirst);
    if (!owner)
        return;
    // The handlers capture the session, which owns the window and with it
    // the handlers: they all go together when this call returns.
    LoginSession session;
    session.owner = std::move(owner);
    connectLoginHandlers(session, storePath, signedIn);
    if (onScreen) {
        Window& login = session.owner->window();
        runtime().whenOnScreen(login, [&login, onScreen] {
            if (Window* opened = onScreen())
                login.stayAbove(*opened);
        });
    }
    runtime().showModal(session.owner->window());
    // The store closes with the window; a login still under way when the
    // window closed has remembered its account by now.
    session.store.close();
}

void raiseEarningsLabels(MainWindow& main) {
    main.透明标签1.raise();
    main.透明标签_赞了.raise();
    main.透明标签2.raise();
    main.透明标签_增加.raise();
}

void updateSignInMenu(MainWindow& main) {
    bool signedIn = !programState().loginAccount.empty();
    main.菜单_登陆.setVisible(!signedIn);
    main.菜单_注销.setVisible(signedIn);
}

void showSignedInPlayer(MainWindow& main) {
    // The player's own settings first: the loads below and the timers read them.
    restoreAccountSettings(main);
    showLot(main, programState().loginAccount);
    // The friend list loads between the lot and the cars: the cars' lot
    // owners and the ranking are read from it.
    fetchFriendList(main);
    fetchMyCars(main);
}

bool rememberAccount(AccountStore& store, const LoginResult& result) {
    // A stored password is never replaced.
    return store.findPass(result.account) || store.append(result.account, result.passwordDigest);
}

void finishSignIn(MainWindow& main, const std::string& storePath) {
    showUnsavedNotice(main);
    raiseEarningsLabels(main);
    startActivityLog(main, storePath, programState().loginAccount);
    showSignedInPlayer(main);
}

void showLoginWindow(MainWindow& main) {
    const std::string storePath = defaultAccountStorePath();
    runLoginWindow(storePath, [&main, &storePath] { finishSignIn(main, storePath); });
    updateSignInMenu(main);
    showUnsavedNotice(main);
}
