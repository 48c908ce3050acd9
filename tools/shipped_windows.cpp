#include "tools/shipped_windows.h"

#ifdef VOXA_HAVE_FORMS
#include "forms/code_prompt_layout.h"
#include "forms/friend_details_layout.h"
#include "forms/login_window_layout.h"
#include "forms/main_window_layout.h"
#include "forms/message_window_layout.h"
#endif

std::vector<WindowLayout> shippedWindows() {
#ifdef VOXA_HAVE_FORMS
    return {mainWindowLayout(), loginWindowLayout(), codePromptLayout(), friendDetailsLayout(),
            messageWindowLayout()};
#else
    // Built before the window layouts exist: an image without windows.
    return {};
#endif
}
