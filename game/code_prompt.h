#pragma once

#include <string>

#include "forms/code_prompt.h"
#include "forms/main_window.h"

// The verification dialog that the park and ticket commands open when the
// game asks for a code.

// Whether the dialog should sound, from the main window's two check boxes.
struct CodePromptSound {
    bool enabled = false; // "验证码声音提示"
    bool looping = false; // "声音不断提示直至完成输入"
};

// The sound the main window's check boxes ask for.
CodePromptSound promptSoundOf(MainWindow& main);

// Installs the dialog's handlers: a fresh picture when it opens, another on a
// press, the prompt sound, no closing until 4 bytes are typed; then the code
// stands in lastActionCode and the dialog closes.
void connectCodePromptHandlers(CodePromptDialog& dialog, const CodePromptSound& sound);

// Opens the verification dialog modally and returns the code typed there
// (also left in lastActionCode). `command` (GBK), when given, follows the
// dialog's title, so that a player called to the window during a batch sees
// which command asks: "停车" or "贴条".
std::string askVerificationCode(const CodePromptSound& sound, const std::string& command = {});

// The file the prompt sound plays: "/sound/01.wav" under the program's folder.
std::string promptSoundPath();
