#pragma once

#include <string>

#include "runtime/control.h"

class QAction;
class QMenu;
class QMenuBar;

// A menu of the window's menu bar or one of its items. A top-level menu marked
// as pop-up only stays out of the bar and is shown with popup(). An item whose
// caption is "-" is a separator. Event 0: the item was chosen.
class MenuItem : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::MenuItem;
    // A top-level menu.
    MenuItem(const ControlLayout& layout, QMenuBar* bar, QWidget* owner);
    // An item of a top-level menu.
    MenuItem(const ControlLayout& layout, MenuItem& menu);

    bool isMenu() const { return menu_ != nullptr; }
    bool isSeparator() const;
    std::string caption() const;
    void setCaption(const std::string& caption);

    bool visible() const override;
    void setVisible(bool visible) override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    bool checked() const;
    void setChecked(bool checked);

    // Chooses the item as the player would: nothing happens while it is
    // disabled or hidden.
    void trigger();
    // A top-level menu: shows it as a pop-up at the mouse pointer and returns
    // at once; the chosen item's event runs later.
    void popup();
    QMenu* menu() const { return menu_; }
    QAction* action() const { return action_; }

    void onClicked(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QMenu* menu_ = nullptr;
    QAction* action_ = nullptr;
    bool popupOnly_ = false;
};
