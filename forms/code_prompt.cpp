/*
 * Binds the code-prompt dialog's two controls the same way, yielding nothing when binder.complete
 * reports a lookup missing.
 */
#include "forms/code_prompt.h"

std::optional<CodePromptDialog> bindCodePromptDialog(Window& window, std::string* missing) {
    ControlBinder binder(window);
    VOXA_CODE_PROMPT_CONTROLS(VOXA_FIND_CONTROL)
    if (!binder.complete(missing))
        return std::nullopt;
    return CodePromptDialog{window VOXA_CODE_PROMPT_CONTROLS(VOXA_PASS_CONTROL)};
}
