#pragma once

#include <functional>
#include <string>

// Where the game's commands get a verification code when the game asks for
// one. game/ opens no window: ui/ installs the reader, the verification
// dialog of a windowed run (ui/code_prompt.h) or the terminal of a headless
// one.

// Gives the code for `command` (GBK: "停车", "贴条"; "登陆" for the login
// picture); empty when none will come.
using CodeReader = std::function<std::string(const std::string& command)>;
void setCodeReader(CodeReader reader);

// The code the installed reader gives for `command`, also left in
// lastActionCode; empty without a reader or when none was given.
std::string askVerificationCode(const std::string& command);
