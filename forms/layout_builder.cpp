/*
 * Collects a WindowLayout control by control and converts every name, caption and column title
 * from UTF-8 to the local encoding. Each control, each menu item and the window itself gets a
 * numeric id built from the window number. Children are registered on their parent as they are
 * added, and tab pages are split by zero entries. findControl then looks controls up by
 * local-encoded name or by id.
 */
#include "forms/layout_builder.h"

#include <utility>

#include "text/encoding.h"

LayoutBuilder::LayoutBuilder(uint16_t windowNumber, std::string_view name, std::string_view title,
                             Place place)
    : nextControl_(kControlIdTag | (uint32_t{windowNumber} << 16) | 1),
      nextMenuItem_(kMenuItemIdTag | (uint32_t{windowNumber} << 16) | 1) {
    layout_.id = kWindowIdTag | 0x010000 | windowNumber;
    layout_.name = utf8ToLocal(name);
    layout_.title = utf8ToLocal(title);
    layout_.left = place.left;
    layout_.top = place.top;
    layout_.width = place.width;
    layout_.height = place.height;
}

ControlLayout& LayoutBuilder::append(ControlLayout control) {
    // A parent must already be in the list: when no control has that id the child is still kept,
    // but no parent lists it.
    if (control.parent != 0) {
        for (ControlLayout& candidate : layout_.controls) {
            if (candidate.id == control.parent) {
                candidate.children.push_back(control.id);
                break;
            }
        }
    }
    layout_.controls.push_back(std::move(control));
    // The reference points into layout_.controls, so the shown layouts finish setting its fields
    // before the next add.
    return layout_.controls.back();
}

ControlLayout& LayoutBuilder::add(ControlKind kind, std::string_view name, Place place,
                                  std::string_view caption, uint32_t parent) {
    ControlLayout control;
    control.id = nextControl_++;
    control.kind = kind;
    control.name = utf8ToLocal(name);
    control.left = place.left;
    control.top = place.top;
    control.width = place.width;
    control.height = place.height;
    control.caption = utf8ToLocal(caption);
    control.parent = parent;
    return append(std::move(control));
}

void LayoutBuilder::endPage(uint32_t tabControl) {
    for (ControlLayout& candidate : layout_.controls) {
        if (candidate.id == tabControl) {
            // A zero child marks the end of a tab page; an unknown tabControl is ignored.
            candidate.children.push_back(0);
            return;
        }
    }
}

ControlLayout& LayoutBuilder::addMenu(std::string_view caption, bool popupOnly) {
    ControlLayout& menu = addMenuItem(caption);
    menu.itemOfPrecedingMenu = false;
    menu.popupOnly = popupOnly;
    menu.visible = !popupOnly;
    return menu;
}

ControlLayout& LayoutBuilder::addMenuItem(std::string_view caption) {
    ControlLayout item;
    item.id = nextMenuItem_++;
    item.kind = ControlKind::MenuItem;
    // Menu items are named "菜单_" and their caption so that the program can
    // address them like any control; separators stay nameless.
    if (caption != "-")
        item.name = utf8ToLocal("菜单_") + utf8ToLocal(caption);
    item.caption = utf8ToLocal(caption);
    item.itemOfPrecedingMenu = true;
    return append(std::move(item));
}

std::vector<ListColumn> columns(std::initializer_list<ColumnSpec> specs) {
    std::vector<ListColumn> result;
    result.reserve(specs.size());
    for (const ColumnSpec& spec : specs) {
        ListColumn column;
        column.title = utf8ToLocal(spec.title);
        column.width = spec.width;
        column.alignment = spec.alignment;
        result.push_back(std::move(column));
    }
    return result;
}

std::vector<std::string> texts(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> result;
    result.reserve(utf8.size());
    for (std::string_view text : utf8)
        result.push_back(utf8ToLocal(text));
    return result;
}

// Names are stored converted, so the name searched for must already be in the local encoding; the
// first match wins.
const ControlLayout* findControl(const WindowLayout& layout, std::string_view name) {
    for (const ControlLayout& control : layout.controls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

const ControlLayout* findControl(const WindowLayout& layout, uint32_t id) {
    for (const ControlLayout& control : layout.controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}
