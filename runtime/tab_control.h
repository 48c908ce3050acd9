#pragma once

#include <string>

#include "runtime/control.h"

class QTabWidget;

// Pages with titles; the window places each child on its page. Event 0: the
// shown page changed (by the player or the program).
class TabControl : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::TabControl;
    TabControl(const ControlLayout& layout, QWidget* parent);

    int pageCount() const;
    std::string pageTitle(int page) const;
    void setPageTitle(int page, const std::string& title);
    int currentIndex() const;
    void setCurrentIndex(int page);
    // The widget that holds a page's children; null outside the pages.
    QWidget* page(int page) const;
    void onPageChanged(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QTabWidget* tabs_;
};
