/*
 * Looks up controls by layout name and kind, and keeps a line for each one that fails, so a
 * binding reports every gap at once.
 */
#include "forms/window_binding.h"

#include "text/encoding.h"

Control* ControlBinder::lookUp(std::string_view utf8Name, ControlKind kind) {
    Control* control = window_.find(utf8ToLocal(utf8Name));
    if (control != nullptr && control->kind() == kind)
        return control;
    missing_ += std::string(utf8Name);
    missing_ += control == nullptr ? " (missing)\n" : " (of another kind)\n";
    return nullptr;
}

bool ControlBinder::complete(std::string* missing) const {
    if (missing != nullptr)
        *missing = missing_;
    return missing_.empty();
}
