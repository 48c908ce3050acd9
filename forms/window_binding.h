#pragma once

#include <string>
#include <string_view>

#include "runtime/animation_box.h"
#include "runtime/controls.h"
#include "runtime/edit_box.h"
#include "runtime/list_view.h"
#include "runtime/menu_item.h"
#include "runtime/tab_control.h"
#include "runtime/window.h"

// Typed window structs: each member is a reference to a control of a built
// window, named as the layout names it. A struct is bound in one step, so a
// control that a layout lacks is found when the window is built, not when an
// operation first reaches for it.

// Looks controls up by their layout name (UTF-8, as written in the source) and
// kind, and keeps the names of those it could not find.
class ControlBinder {
public:
    explicit ControlBinder(Window& window) : window_(window) {}

    template <class Kind> Kind* find(std::string_view utf8Name) {
        Control* control = lookUp(utf8Name, Kind::kKind);
        return static_cast<Kind*>(control);
    }

    // True when every control was found; otherwise `missing` (when given)
    // lists the names that were not, one per line.
    bool complete(std::string* missing) const;

private:
    Control* lookUp(std::string_view utf8Name, ControlKind kind);

    Window& window_;
    std::string missing_;
};

// The pieces that turn a window's control list into struct members and their
// binding (see forms/main_window.h).
#define VOXA_CONTROL_MEMBER(Kind, name) Kind& name;
#define VOXA_FIND_CONTROL(Kind, name) Kind* name##_found = binder.find<Kind>(#name);
#define VOXA_PASS_CONTROL(Kind, name) , *name##_found
