#include "tools/shipped_windows.h"

#include "forms/code_prompt_layout.h"
#include "forms/friend_details_layout.h"
#include "forms/login_window_layout.h"
#include "forms/main_window_layout.h"
#include "forms/message_window_layout.h"

std::vector<WindowLayout> shippedWindows() {
    return {mainWindowLayout(), loginWindowLayout(), codePromptLayout(), friendDetailsLayout(),
            messageWindowLayout()};
}
