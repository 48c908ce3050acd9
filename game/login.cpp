#include "game/login.h"

#include "game/login_protocol.h"
#include "game/services.h"
#include "game/session_expiry.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "net/http.h"
#include "text/encoding.h"
#include "text/support.h"

std::string fetchVerificationPicture() {
    return httpRequest(loginServerUrl(kCodePicturePath));
}

void showVerificationPicture(DrawingBoard& board) {
    if (!board.setImage(fetchVerificationPicture()))
        board.clearImage();
}

void reloadLoginPicture(LoginWindow& login) {
    if (login.编辑框验证码.text().size() == 4)
        return;
    showVerificationPicture(login.画板验证码);
    login.编辑框验证码.setText("");
}

LoginResult signIn(const std::string& accountField, const std::string& digest,
                   const std::string& code) {
    LoginResult result;
    result.account = std::string(trimSpaces(accountField));
    result.passwordDigest = digest;

    ProgramState& state = programState();
    state.passwordHash = loginHashFromDigest(result.passwordDigest, code);
    // Trimmed: the account goes into later queries and is compared with the
    // friend list's account numbers.
    state.loginAccount = result.account;

    const std::string body = buildLoginBody(loginSuccessAddress(serviceAddresses().imageServer),
                                            accountField, state.passwordHash, code);
    // The login page answers in GBK: its bytes are read as they come.
    const std::string reply = httpRequest(loginServerUrl(kLoginPath), "POST", body);
    result.success = isLoginSuccess(reply);
    if (result.success)
        clearSessionExpiry();
    return result;
}

LoginResult submitLogin(LoginWindow& login, const std::optional<std::string>& storedDigest) {
    const std::string password = std::string(trimSpaces(login.编辑框Voxa密码.text()));
    LoginResult result =
        signIn(login.组合框Voxa账号.text(), storedDigest ? *storedDigest : passwordDigest(password),
               login.编辑框验证码.text());
    // The player may have closed the window while the reply was on its way.
    if (!login.window.isOpen())
        return result;

    if (result.success) {
        login.组合框Voxa账号.setText("");
        login.编辑框Voxa密码.setText("");
        login.编辑框验证码.setText("");
    } else {
        showMessage(utf8ToLocal("登陆失败，请检查是否输入正确！"), utf8ToLocal("提示"));
        login.编辑框验证码.setText("");
        showVerificationPicture(login.画板验证码);
    }
    return result;
}
