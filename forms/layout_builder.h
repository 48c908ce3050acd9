#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "image/form_layout.h"

// Writing window layouts in UTF-8 source: the builder converts every text to
// GBK once, hands out identifiers in order and keeps the parents' child lists
// in step with the children's parent fields.

struct Place {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// One list-view column as written in a layout: title in UTF-8, width (0 hides
// the column) and alignment code (1 for numbers).
struct ColumnSpec {
    std::string_view title;
    int32_t width = 0;
    int32_t alignment = 0;
};

class LayoutBuilder {
public:
    // Window n gets the identifier 0x5201000n, its controls 0x160nxxxx and its
    // menu items 0x260nxxxx, so that identifiers are unique across windows.
    LayoutBuilder(uint16_t windowNumber, std::string_view name, std::string_view title,
                  Place place);

    // Adds a control in creation order and returns it for further settings.
    // The reference holds until the next add.
    ControlLayout& add(ControlKind kind, std::string_view name, Place place,
                       std::string_view caption = {}, uint32_t parent = 0);

    // Closes the current page of a tab control: later children of that tab
    // control belong to its next page.
    void endPage(uint32_t tabControl);

    // A menu item. A top-level menu has no owner; an item follows its menu.
    // The caption "-" makes a separator.
    ControlLayout& addMenu(std::string_view caption, bool popupOnly = false);
    ControlLayout& addMenuItem(std::string_view caption);

    WindowLayout take() { return std::move(layout_); }

private:
    ControlLayout& append(ControlLayout control);

    WindowLayout layout_;
    uint32_t nextControl_;
    uint32_t nextMenuItem_;
};

std::vector<ListColumn> columns(std::initializer_list<ColumnSpec> specs);
std::vector<std::string> texts(std::initializer_list<std::string_view> utf8);

// The control of a layout by its GBK name; null when there is none.
const ControlLayout* findControl(const WindowLayout& layout, std::string_view name);
const ControlLayout* findControl(const WindowLayout& layout, uint32_t id);
