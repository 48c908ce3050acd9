#pragma once

#include <string>
#include <vector>

#include "image/form_layout.h"
#include "text/encoding.h"

// Small layouts for the widget tests; texts are written in UTF-8 here.

inline ControlLayout controlOf(ControlKind kind, const std::string& nameUtf8, uint32_t id,
                               int left = 0, int top = 0, int width = 80, int height = 20) {
    ControlLayout control;
    control.kind = kind;
    control.name = utf8ToLocal(nameUtf8);
    control.id = id;
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    return control;
}

inline WindowLayout windowOf(const std::string& nameUtf8, std::vector<ControlLayout> controls) {
    WindowLayout window;
    window.name = utf8ToLocal(nameUtf8);
    window.title = utf8ToLocal(nameUtf8);
    window.left = 50;
    window.top = 50;
    window.width = 600;
    window.height = 400;
    window.controls = std::move(controls);
    return window;
}

// A list view with the given columns (title, width; alignment 1 for numbers).
inline ControlLayout listOf(const std::string& nameUtf8, uint32_t id,
                            const std::vector<std::pair<std::string, int>>& columns) {
    ControlLayout list = controlOf(ControlKind::ListView, nameUtf8, id, 8, 8, 500, 300);
    for (const auto& [title, width] : columns)
        list.columns.push_back(ListColumn{utf8ToLocal(title), 0, width, -1});
    return list;
}
