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
    std::optional<std::string> storedDigest;
    bool fillingPassword = false;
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
    session.fillingPassword = true;
    login.编辑框Voxa密码.setText(kStoredPasswordPlaceholder);
    session.fillingPassword = false;
    session.storedDigest = std::move(digest);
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
    // A password typed by the player replaces the remembered one.
    login.编辑框Voxa密码.onChanged([&](const EventArgs&) {
        if (!session.fillingPassword)
            session.storedDigest.reset();
    });
    login.画板验证码.onEvent(kEventMousePress,
                             [&](const EventArgs&) { reloadLoginPicture(login); });
    login.登陆按钮.onClicked([&](const EventArgs&) {
        LoginResult result = submitLogin(login, session.storedDigest);
        if (!result.success)
            return;
        session.storedDigest.reset();
        if (!session.store.findPass(result.account))
            session.store.append(result.account, result.passwordDigest);
        if (signedIn)
            signedIn();
        login.window.close();
    });
    login.登陆按钮1.onClicked([](const EventArgs&) { runtime().exitProgram(0); });
    login.按钮10.onClicked([&](const EventArgs&) { session.store.clear(); });
    login.window.onEvent(1, [&](const EventArgs&) { session.store.close(); });

    runtime().showModal(login.window);
    session.store.close();
}

void raiseEarningsLabels(MainWindow& main) {
    main.透明标签1.raise();
    main.透明标签_赞了.raise();
    main.透明标签2.raise();
    main.透明标签_增加.raise();
}
