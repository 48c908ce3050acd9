#include "game/login.h"

#include <filesystem>
#include <system_error>

#include "forms/code_prompt_layout.h"
#include "game/login_protocol.h"
#include "game/services.h"
#include "image/program_windows.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "net/http.h"
#include "text/encoding.h"

namespace {

std::string local(const char* utf8) {
    return utf8ToLocal(utf8);
}

} // namespace

std::string fetchVerificationPicture() {
    return httpRequest(loginServerUrl("/getimage"));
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

LoginResult submitLogin(LoginWindow& login, const std::optional<std::string>& storedDigest) {
    const std::string accountField = login.组合框Voxa账号.text();
    const std::string password = std::string(trimSpaces(login.编辑框Voxa密码.text()));
    const std::string code = login.编辑框验证码.text();

    LoginResult result;
    result.account = std::string(trimSpaces(accountField));
    result.passwordDigest = storedDigest ? *storedDigest : passwordDigest(password);

    ProgramState& state = programState();
    state.passwordHash = loginHashFromDigest(result.passwordDigest, code);
    state.loginAccount = accountField; // exactly as typed

    const std::string body = buildLoginBody(loginSuccessAddress(serviceAddresses().imageServer),
                                            accountField, state.passwordHash, code);
    // The login page answers in GBK: its bytes are read as they come.
    const std::string reply = httpRequest(loginServerUrl("/login"), "POST", body);
    result.success = isLoginSuccess(reply);
    // The player may have closed the window while the reply was on its way.
    if (!login.window.isOpen())
        return result;

    if (result.success) {
        login.组合框Voxa账号.setText("");
        login.编辑框Voxa密码.setText("");
        login.编辑框验证码.setText("");
    } else {
        showMessage(local("登陆失败，请检查是否输入正确！"), local("提示"));
        login.编辑框验证码.setText("");
        showVerificationPicture(login.画板验证码);
    }
    return result;
}

std::string promptSoundPath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string folder = error ? std::string(".") : program.parent_path().string();
    return folder + "/sound/01.wav";
}

void bindCodePromptDialog(CodePromptDialog& dialog, const CodePromptSound& sound) {
    dialog.window.onEvent(0, [&dialog, sound](const EventArgs&) {
        showVerificationPicture(dialog.画板验证码);
        if (sound.enabled)
            runtime().playSound(promptSoundPath(), sound.looping);
        dialog.编辑框1.focusEnd();
    });
    dialog.画板验证码.onEvent(kEventMousePress, [&dialog](const EventArgs&) {
        showVerificationPicture(dialog.画板验证码);
    });
    // The dialog ends only when a code has been typed.
    dialog.window.setCloseRequestGuard([] { return false; });
    dialog.编辑框1.onChanged([&dialog](const EventArgs&) {
        std::string code = dialog.编辑框1.text();
        if (code.size() != 4)
            return;
        programState().lastActionCode = code;
        runtime().stopSound();
        dialog.window.close();
    });
}

std::string askVerificationCode(const CodePromptSound& sound) {
    Window window(programWindowLayout(kCodePromptDialogId, codePromptLayout));
    if (std::optional<CodePromptDialog> dialog = bindCodePromptDialog(window)) {
        bindCodePromptDialog(*dialog, sound);
        runtime().showModal(window);
    }
    runtime().stopSound();
    return programState().lastActionCode;
}
