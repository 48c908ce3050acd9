#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/code_prompt.h"
#include "forms/friend_details_window.h"
#include "forms/login_window.h"
#include "forms/main_window.h"
#include "forms/message_window.h"
#include "forms/window_table.h"
#include "image/program_windows.h"

// What the window table knows of each typed form: its id, its compiled layout,
// its screenshot name and how it binds.
template <class Form> struct FormTraits;

#define VOXA_FORM_TRAITS(windowId, layoutFunction, Form, screenshotName)                           \
    template <> struct FormTraits<Form> {                                                          \
        static constexpr uint32_t kId = windowId;                                                  \
        static constexpr const char* kScreenshot = screenshotName;                                 \
        static WindowLayout compiledLayout() { return layoutFunction(); }                          \
        static std::optional<Form> bind(Window& window, std::string* missing) {                    \
            return bind##Form(window, missing);                                                    \
        }                                                                                          \
    };
VOXA_PROGRAM_WINDOWS(VOXA_FORM_TRAITS)
#undef VOXA_FORM_TRAITS

// A window that is open, or about to be: the built window and its typed form
// together. The window owns its event handlers, so a handler that captures
// the owner (or anything the owner holds) lives exactly as long as what it
// refers to; nothing has to be unbound when the window goes.
template <class Form> class OpenWindow {
public:
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    // Builds the window from the layout of the program image in use (the
    // compiled one without an image) and binds its controls. Null when the
    // layout lacks controls; `missing` then names them.
    static std::unique_ptr<OpenWindow> open(std::string* missing = nullptr,
                                            Window::Framing framing = Window::Framing::whole) {
        return fromLayout(
            programWindowLayout(FormTraits<Form>::kId, &FormTraits<Form>::compiledLayout), missing,
            framing);
    }

    // The same from a given layout (tests that change a layout).
    static std::unique_ptr<OpenWindow>
    fromLayout(const WindowLayout& layout, std::string* missing = nullptr,
               Window::Framing framing = Window::Framing::whole) {
        std::unique_ptr<OpenWindow> owner(new OpenWindow(layout, framing));
        std::optional<Form> form = FormTraits<Form>::bind(*owner->window_, missing);
        if (!form)
            return nullptr;
        owner->form_.emplace(*form);
        return owner;
    }

    Window& window() { return *window_; }
    Form& form() { return *form_; }
    Form* operator->() { return &*form_; }

private:
    OpenWindow(const WindowLayout& layout, Window::Framing framing)
        : window_(std::make_unique<Window>(layout, framing)) {}

    std::unique_ptr<Window> window_;
    std::optional<Form> form_; // refers to *window_
};

// Calls visit.template operator()<Form>() for each typed form of the table, in
// table order.
template <class Visit> void forEachProgramForm(Visit&& visit) {
#define VOXA_VISIT_FORM(id, layout, Form, screenshot) visit.template operator()<Form>();
    VOXA_PROGRAM_WINDOWS(VOXA_VISIT_FORM)
#undef VOXA_VISIT_FORM
}
