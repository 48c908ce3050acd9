/*
 * Shows the verification picture in a modal dialog whenever a code is asked for, and hands back
 * the four bytes typed. useCodePrompt installs askCodeInDialog as the code reader. askCodeInDialog
 * opens the dialog and wires it with connectCodePromptHandlers. The typed code travels back
 * through programState().lastActionCode, which is cleared before the modal run and read after it.
 */
#include "ui/code_prompt.h"

#include "forms/open_window.h"
#include "game/login.h"
#include "game/verification_code.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "text/encoding.h"
#include "text/program_layout.h"

CodePromptSound promptSoundOf(MainWindow& main) {
    return {main.选择框3.checked(), main.选择框4.checked()};
}

std::string promptSoundPath() {
    return programLayout().locate(ProgramFile::PromptSound).path();
}

void connectCodePromptHandlers(CodePromptDialog& dialog, const CodePromptSound& sound) {
    // sound is captured by value, so the handler keeps the flags after the caller's argument is
    // gone. The dialog is captured by reference and must live as long as its window.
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
        // size() counts bytes: typing "ab1" waits, and the fourth byte, as in "ab12", stores the
        // code and closes the dialog.
        if (code.size() != 4)
            return;
        programState().lastActionCode = code;
        runtime().stopSound();
        dialog.window.close();
    });
}

std::string codeNotificationText(const std::string& command, const std::string& where) {
    std::string text = utf8ToLocal("“") + command + utf8ToLocal("”需要输入验证码。");
    return where.empty() ? text : text + where;
}

std::string askCodeInDialog(const CodePromptSound& sound, const std::string& command) {
    // A dialog that ends without a code (the program ending) gives none.
    programState().lastActionCode.clear();
    if (!runtime().windowActive())
        runtime().notify(utf8ToLocal("Voxa停车位辅助器"), codeNotificationText(command));
    if (auto dialog = OpenWindow<CodePromptDialog>::open()) {
        if (!command.empty())
            dialog->window().setTitle(dialog->window().title() + command);
        connectCodePromptHandlers(dialog->form(), sound);
        runtime().showModal(dialog->window());
    }
    // A looping sound would otherwise keep playing after a dialog that ended without a code, or
    // one that never opened.
    runtime().stopSound();
    return programState().lastActionCode;
}

void useCodePrompt(MainWindow& main) {
    // The check boxes are read at each request, so a change to them takes effect at the next
    // prompt.
    setCodeReader([&main](const std::string& command) {
        return askCodeInDialog(promptSoundOf(main), command);
    });
}
