#include "ui/login_session.h"

#include <optional>
#include <string>

#include "game/login.h"
#include "game/login_protocol.h"
#include "image/runtime_services.h"
#include "ui/account_store.h"

namespace {

// What the password field shows for a remembered account: the store keeps a
// digest, never the password, and the digest is what signs in.
constexpr const char* kStoredPasswordPlaceholder = "********";

// The login window's working state while it is open.
struct LoginSession {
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
    // A stored password is never replaced.
    if (!session.store.findPass(result.account))
        session.store.append(result.account, result.passwordDigest);
    if (signedIn)
        signedIn();
    login.window.close();
}

} // namespace

void runLoginWindow(LoginWindow& login, const std::string& storePath,
                    const std::function<void()>& signedIn) {
    LoginSession session;

    login.window.onEvent(0, [&](const EventArgs&) {
        loadSavedAccounts(login, session, storePath);
        showVerificationPicture(login.画板验证码);
    });
    login.组合框Voxa账号.onSelectionChanged(
        [&](const EventArgs&) { fillSavedPassword(login, session); });
    login.编辑框Voxa密码.onChanged([&](const EventArgs&) { passwordEdited(login, session); });
    login.画板验证码.onEvent(kEventMousePress,
                             [&](const EventArgs&) { reloadLoginPicture(login); });
    login.登陆按钮.onClicked([&](const EventArgs&) { signIn(login, session, signedIn); });
    login.登陆按钮1.onClicked([](const EventArgs&) { runtime().exitProgram(0); });
    login.按钮10.onClicked([&](const EventArgs&) { session.store.clear(); });

    runtime().showModal(login.window);

    // The store closes with the window; a login still under way when the
    // window closed has remembered its account by now. The handlers refer to
    // this call's locals: none may outlive it.
    session.store.close();
    login.window.onEvent(0, {});
    login.组合框Voxa账号.onSelectionChanged({});
    login.编辑框Voxa密码.onChanged({});
    login.画板验证码.onEvent(kEventMousePress, {});
    login.登陆按钮.onClicked({});
    login.按钮10.onClicked({});
}

void raiseEarningsLabels(MainWindow& main) {
    main.透明标签1.raise();
    main.透明标签_赞了.raise();
    main.透明标签2.raise();
    main.透明标签_增加.raise();
}
