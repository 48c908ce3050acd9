#pragma once

#include <string>

#include "forms/code_prompt.h"
#include "forms/main_window.h"

// The verification dialog that opens when a game command needs a code: the
// windowed run's code reader (game/verification_code.h).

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
// (also left in lastActionCode); empty when none was typed (the program is
// ending). `command` (GBK), when given, follows the dialog's title, so that a
// player called to the window during a batch sees which command asks: "停车"
// or "贴条". When none of the program's windows is active, a desktop
// notification calls the player besides the sound.
std::string askCodeInDialog(const CodePromptSound& sound, const std::string& command = {});

// Makes the dialog the game's code reader, sounding as main's check boxes
// say when the code is asked for. main must outlive the reader (or the
// reader be replaced first).
void useCodePrompt(MainWindow& main);

// The notification's words (GBK) when `command` waits for a code; `where`,
// when given, says where to find the picture and leave the code.
std::string codeNotificationText(const std::string& command, const std::string& where = {});

// The file the prompt sound plays (text/program_layout.h says where it lies).
std::string promptSoundPath();
