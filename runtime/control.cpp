/*
 * Gives every control its common base: the constructor keeps the layout's state and its geometry,
 * bounded, and a subclass then creates its widget and passes it to setWidget, after which the
 * getters read the widget instead of the stored fields. The widget's mouse, focus and key input
 * goes through a relay object, which maps it to the negative common event numbers and runs
 * whatever handler EventHandlers holds for that number.
 */
#include "runtime/control.h"

#include <utility>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include "runtime/qt_text.h"

// Turns a widget's raw input into the common events of its control. It lives
// as the widget's child, so it goes with the widget.
class CommonEventRelay : public QObject {
public:
    CommonEventRelay(Control& control, QObject* parent) : QObject(parent), control_(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        int number = 0;
        EventArgs args;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Every press reaches mousePressArrives, whatever its button, before buttons other
            // than left and right are dropped and before the widget itself sees the press.
            if (event->type() == QEvent::MouseButtonPress)
                control_.mousePressArrives();
            const bool right = mouse->button() == Qt::RightButton;
            if (mouse->button() != Qt::LeftButton && !right)
                return false;
            if (event->type() == QEvent::MouseButtonDblClick)
                number = kEventDoubleClick;
            else if (event->type() == QEvent::MouseButtonPress)
                number = right ? kEventRightPress : kEventMousePress;
            else
                number = right ? kEventRightRelease : kEventMouseRelease;
            // The position is in the watched widget's coordinates; for a list box that is the
            // viewport, the space rowAt's lookup expects.
            const QPoint at = mouse->position().toPoint();
            args.x = at.x();
            args.y = at.y();
            args.row = control_.rowAt(at.x(), at.y());
            break;
        }
        case QEvent::FocusIn:
            number = kEventFocusIn;
            break;
        case QEvent::FocusOut:
            number = kEventFocusOut;
            break;
        case QEvent::KeyPress:
            number = kEventKeyPress;
            break;
        case QEvent::KeyRelease:
            number = kEventKeyRelease;
            break;
        default:
            return QObject::eventFilter(watched, event);
        }
        if (control_.hasHandler(number))
            control_.emitEvent(number, args);
        // Always false, so the widget still receives every event, whether or not a handler ran
        // here.
        return false;
    }

private:
    Control& control_;
};

namespace {

// Bounds for geometry read from a layout file, so that a damaged one cannot
// ask for a surface of gigabytes.
constexpr int kMaxPosition = 16384;
constexpr int kMaxSize = 8192;

// -20000 becomes -16384 and 20000 becomes 16384; for sizes, -5 becomes 0 and 9000 becomes 8192.
int boundedPosition(int value) {
    return value < -kMaxPosition ? -kMaxPosition : (value > kMaxPosition ? kMaxPosition : value);
}

int boundedSize(int value) {
    return value < 0 ? 0 : (value > kMaxSize ? kMaxSize : value);
}

} // namespace

Control::Control(const ControlLayout& layout)
    : id_(layout.id), kind_(layout.kind), name_(layout.name), visible_(layout.visible),
      enabled_(layout.enabled), left_(boundedPosition(layout.left)),
      top_(boundedPosition(layout.top)), width_(boundedSize(layout.width)),
      height_(boundedSize(layout.height)) {}

Control::~Control() = default;

void Control::setWidget(QWidget* widget, const ControlLayout& layout) {
    widget_ = widget;
    widget_->setGeometry(left_, top_, width_, height_);
    if (!layout.visible)
        widget_->hide();
    widget_->setEnabled(layout.enabled);
    // Only a pixel size from 1 to 200 replaces the widget's font size; any other value keeps the
    // font the widget already has.
    if (layout.fontPixelSize > 0 && layout.fontPixelSize <= 200) {
        QFont font = widget_->font();
        font.setPixelSize(layout.fontPixelSize);
        widget_->setFont(font);
    }
    // The relay is the widget's child, so it is deleted with it. setWidget runs from a subclass's
    // constructor, so the virtual inputWidget below is that subclass's, and the members it reads
    // must be set before the call.
    relay_ = new CommonEventRelay(*this, widget_);
    widget_->installEventFilter(relay_);
    if (QWidget* input = inputWidget(); input && input != widget_)
        input->installEventFilter(relay_);
}

int Control::rowAt(int, int) const {
    return -1;
}

// isHidden rather than isVisible: a control counts as visible when it was not hidden itself, even
// while its window is not yet shown.
bool Control::visible() const {
    return widget_ ? !widget_->isHidden() : visible_;
}

void Control::setVisible(bool visible) {
    visible_ = visible;
    if (widget_)
        widget_->setVisible(visible);
}

bool Control::enabled() const {
    return widget_ ? widget_->isEnabled() : enabled_;
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

int Control::left() const {
    return widget_ ? widget_->x() : left_;
}

int Control::top() const {
    return widget_ ? widget_->y() : top_;
}

int Control::width() const {
    return widget_ ? widget_->width() : width_;
}

int Control::height() const {
    return widget_ ? widget_->height() : height_;
}

// The fields take the bounded values even when a widget exists, but the getters then read the
// widget.
void Control::setGeometry(int left, int top, int width, int height) {
    left_ = boundedPosition(left);
    top_ = boundedPosition(top);
    width_ = boundedSize(width);
    height_ = boundedSize(height);
    if (widget_)
        widget_->setGeometry(left_, top_, width_, height_);
}

void Control::raise() {
    if (widget_)
        widget_->raise();
}

void Control::setSpokenContext(const std::string& before, const std::string& after) {
    if (widget_)
        widget_->setAccessibleName(spokenName({toQString(before), toQString(after)}));
}

// {"HP", "", "points"} gives "HP points"; all empty words give an empty name.
QString Control::spokenName(std::initializer_list<QString> words) {
    QStringList said;
    for (const QString& word : words)
        if (!word.isEmpty())
            said.push_back(word);
    return said.join(QLatin1Char(' '));
}

void EventHandlers::set(int event, EventHandler handler) {
    if (handler)
        handlers_[event] = std::move(handler);
    else
        handlers_.erase(event);
}

void EventHandlers::run(int event, EventArgs args) const {
    auto found = handlers_.find(event);
    if (found == handlers_.end())
        return;
    // args is a copy, so the event number is filled in without touching the caller's arguments.
    args.event = event;
    // A copy: the handler may replace itself while it runs.
    EventHandler handler = found->second;
    handler(args);
}

void Control::onEvent(int event, EventHandler handler) {
    handlers_.set(event, std::move(handler));
}

bool Control::hasHandler(int event) const {
    return handlers_.has(event);
}

void Control::emitEvent(int event, EventArgs args) {
    handlers_.run(event, args);
}
