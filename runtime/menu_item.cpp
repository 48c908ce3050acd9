/*
 * Wraps Qt menus for the window's menu bar. A top-level MenuItem owns a QMenu that is placed in
 * the bar through the QAction that addMenu returns, and each item adds its own QAction, or a
 * separator, to its parent's QMenu. Visibility, enabled state and the check mark live on that
 * action. A pop-up-only menu keeps its visibility in Control, because its action stays hidden.
 * Choosing a non-separator item raises event 0.
 */
#include "runtime/menu_item.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include "runtime/qt_text.h"

MenuItem::MenuItem(const ControlLayout& layout, QMenuBar* bar, QWidget* owner)
    : Control(layout), menu_(new QMenu(toQString(layout.caption), owner)),
      popupOnly_(layout.popupOnly) {
    // The bar's action is hidden for a pop-up-only menu, whatever layout.visible says.
    action_ = bar->addMenu(menu_);
    action_->setVisible(layout.visible && !popupOnly_);
    action_->setEnabled(layout.enabled);
}

// menu_ stays null here, which is how isMenu, caption, setCaption and popup tell an item from a
// top-level menu.
MenuItem::MenuItem(const ControlLayout& layout, MenuItem& menu) : Control(layout) {
    QMenu* owner = menu.menu_;
    if (layout.caption == "-") {
        action_ = owner->addSeparator();
    } else {
        action_ = owner->addAction(toQString(layout.caption));
        QObject::connect(action_, &QAction::triggered, action_, [this] { emitEvent(0); });
    }
    action_->setVisible(layout.visible);
    action_->setEnabled(layout.enabled);
    // An unchecked layout leaves the action uncheckable until setChecked is called.
    if (layout.checked) {
        action_->setCheckable(true);
        action_->setChecked(true);
    }
}

bool MenuItem::isSeparator() const {
    return action_->isSeparator();
}

std::string MenuItem::caption() const {
    return menu_ ? fromQString(menu_->title()) : fromQString(action_->text());
}

void MenuItem::setCaption(const std::string& caption) {
    if (menu_)
        menu_->setTitle(toQString(caption));
    else if (!action_->isSeparator())
        action_->setText(toQString(caption));
}

bool MenuItem::visible() const {
    // A pop-up-only menu's action is always hidden, so its visibility is what Control last
    // recorded.
    return popupOnly_ ? Control::visible() : action_->isVisible();
}

void MenuItem::setVisible(bool visible) {
    Control::setVisible(visible);
    // A pop-up-only menu never enters the bar.
    if (!popupOnly_)
        action_->setVisible(visible);
}

bool MenuItem::enabled() const {
    return action_->isEnabled();
}

void MenuItem::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    action_->setEnabled(enabled);
}

bool MenuItem::checked() const {
    return action_->isChecked();
}

void MenuItem::setChecked(bool checked) {
    // Made checkable first, because setChecked has no effect on a non-checkable QAction.
    action_->setCheckable(true);
    action_->setChecked(checked);
}

void MenuItem::trigger() {
    // Reads the same action flags that setVisible and setEnabled write.
    if (action_->isVisible() && action_->isEnabled())
        action_->trigger();
}

void MenuItem::popup() {
    if (menu_)
        menu_->popup(QCursor::pos());
}
