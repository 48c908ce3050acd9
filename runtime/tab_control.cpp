/*
 * Wraps a QTabWidget as a control. The constructor makes one empty page per layout item and
 * ignores a design index outside the pages. It reports each change of page as event 0, with the
 * new page number in its arguments.
 */
#include "runtime/tab_control.h"

#include <QTabWidget>

#include "runtime/qt_text.h"

TabControl::TabControl(const ControlLayout& layout, QWidget* parent)
    : Control(layout), tabs_(new QTabWidget(parent)) {
    // Each page is an empty widget that the window later uses as the parent of the controls placed
    // on that page.
    for (const std::string& title : layout.items)
        tabs_->addTab(new QWidget, toQString(title));
    if (layout.currentIndex >= 0 && layout.currentIndex < tabs_->count())
        tabs_->setCurrentIndex(layout.currentIndex);
    // The tab widget is also the connection's context object, so the lambda capturing this stops
    // running once the widget is destroyed.
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int page) {
        emitEvent(0, EventArgs{0, page});
    });
    setWidget(tabs_, layout);
}

int TabControl::pageCount() const {
    return tabs_->count();
}

std::string TabControl::pageTitle(int page) const {
    if (page < 0 || page >= tabs_->count())
        return {};
    return fromQString(tabs_->tabText(page));
}

void TabControl::setPageTitle(int page, const std::string& title) {
    if (page >= 0 && page < tabs_->count())
        tabs_->setTabText(page, toQString(title));
}

int TabControl::currentIndex() const {
    return tabs_->currentIndex();
}

void TabControl::setCurrentIndex(int page) {
    if (page >= 0 && page < tabs_->count())
        tabs_->setCurrentIndex(page);
}

QWidget* TabControl::page(int page) const {
    if (page < 0 || page >= tabs_->count())
        return nullptr;
    return tabs_->widget(page);
}
