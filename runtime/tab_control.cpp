#include "runtime/tab_control.h"

#include <QEvent>
#include <QTabWidget>

#include "runtime/qt_text.h"

namespace {

// Keeps a page's canvas at the tab control's corner whenever the tab widget
// lays its page out: the canvas spans the whole control, so that a child
// placed at (x, y) stands at (x, y) of the control.
class CanvasKeeper : public QObject {
public:
    CanvasKeeper(QTabWidget* tabs, QWidget* page, QWidget* canvas)
        : QObject(page), tabs_(tabs), page_(page), canvas_(canvas) {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == page_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            place();
        return false;
    }

    void place() { canvas_->setGeometry(QRect(-page_->mapTo(tabs_, QPoint(0, 0)), tabs_->size())); }

private:
    QTabWidget* tabs_;
    QWidget* page_;
    QWidget* canvas_;
};

} // namespace

TabControl::TabControl(const ControlLayout& layout, QWidget* parent)
    : Control(layout), tabs_(new QTabWidget(parent)) {
    for (const std::string& title : layout.items) {
        auto* page = new QWidget;
        auto* canvas = new QWidget(page);
        auto* keeper = new CanvasKeeper(tabs_, page, canvas);
        canvases_.push_back(canvas);
        tabs_->addTab(page, toQString(title));
        keeper->place();
    }
    if (layout.currentIndex >= 0 && layout.currentIndex < tabs_->count())
        tabs_->setCurrentIndex(layout.currentIndex);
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
    if (page < 0 || page >= static_cast<int>(canvases_.size()))
        return nullptr;
    return canvases_[static_cast<size_t>(page)];
}
