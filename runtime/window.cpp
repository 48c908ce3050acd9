/*
 * Builds a top-level Qt window from a layout and runs its life. The constructor places and sizes
 * the frame, then build makes one control per layout entry in order, each under its container's
 * widget or the client area. It then names controls for screen readers from nearby captions. show
 * and showModal open the window and run the created event once; showModal spins a nested event
 * loop that close ends. close runs events 1 then 2, checking a shared alive flag after each
 * because a handler may delete the window, then hides it and calls the close hook; a close from
 * the frame goes through close, behind an optional guard.
 */
#include "runtime/window.h"

#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "runtime/animation_box.h"
#include "runtime/controls.h"
#include "runtime/edit_box.h"
#include "runtime/list_view.h"
#include "runtime/menu_item.h"
#include "runtime/qt_text.h"
#include "runtime/spoken_names.h"
#include "runtime/tab_control.h"

// The top-level widget; a close by the player goes through Window::close so
// that the closing events run.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window& window) : window_(window) {}

protected:
    // A close from the frame is refused while closing handlers run or when the guard says no.
    // Otherwise it closes through Window::close so that events 1 and 2 fire, then is accepted. If
    // the program already closed the window, open_ is false and the request is simply accepted
    // without running the events again.
    void closeEvent(QCloseEvent* event) override {
        if (window_.closing_) {
            event->ignore(); // the closing handlers are still running
            return;
        }
        // A copy: the guard may replace itself while it runs.
        if (std::function<bool()> mayClose = window_.mayClose_;
            window_.open_ && mayClose && !mayClose()) {
            event->ignore();
            return;
        }
        if (window_.open_)
            window_.close();
        event->accept();
    }

private:
    Window& window_;
};

// Mouse input on the window's own surface (not taken by a control) becomes the
// window's common events.
class WindowInputRelay : public QObject {
public:
    WindowInputRelay(Window& window, QObject* parent) : QObject(parent), window_(window) {}

    // Turns left and right button presses, releases and double clicks on the client area into the
    // window's mouse events, with the position relative to the watched widget. Other buttons and
    // event types pass on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool right = mouse->button() == Qt::RightButton;
        if (mouse->button() != Qt::LeftButton && !right)
            return false;
        // Double click is the default, left once press and release are ruled out; a right double
        // click gets the same number as a left one.
        int number = kEventDoubleClick;
        if (type == QEvent::MouseButtonPress)
            number = right ? kEventRightPress : kEventMousePress;
        else if (type == QEvent::MouseButtonRelease)
            number = right ? kEventRightRelease : kEventMouseRelease;
        const QPoint at = mouse->position().toPoint();
        // A press that a control let through to its parent is not the window's.
        auto* surface = qobject_cast<QWidget*>(watched);
        // Mouse events a child ignores propagate up to client_ and reach this filter, so any child
        // under the point means the click was not on bare client area.
        if (surface && surface->childAt(at))
            return false;
        window_.emitEvent(number, EventArgs{number, -1, at.x(), at.y()});
        // Returning false lets Qt go on delivering the event to the client widget; the relay only
        // observes.
        return false;
    }

private:
    Window& window_;
};

// Sets the application-wide font to one fixed monospaced CJK family by name; Qt falls back to
// another face if that family is not installed.
void useProgramFont() {
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei Mono")));
}

Window::Window(const WindowLayout& layout, Framing framing)
    : name_(layout.name), widget_(new WindowWidget(*this)) {
    widget_->setWindowTitle(toQString(layout.title));
    // The window keeps the application's family but uses a pixel size of 11, which child widgets
    // inherit through Qt's font propagation.
    QFont font = widget_->font();
    font.setPixelSize(11);
    widget_->setFont(font);
    // A damaged layout must not ask for a surface of gigabytes.
    auto bounded = [](int value, int low, int high) {
        return value < low ? low : (value > high ? high : value);
    };
    widget_->move(bounded(layout.left, -16384, 16384), bounded(layout.top, -16384, 16384));
    widget_->resize(bounded(layout.width, 1, 8192), bounded(layout.height, 1, 8192));
    // A zero-margin layout fills the window with the client area and later takes the menu bar
    // above it, so the menu does not shift control positions within the client area.
    auto* frame = new QVBoxLayout(widget_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    client_ = new QWidget(widget_);
    frame->addWidget(client_);
    // The relay is parented to client_ and deleted with it; it is installed on client_ alone,
    // which is why the filter needs the childAt test.
    client_->installEventFilter(new WindowInputRelay(*this, client_));
    const bool frameFirst = framing == Framing::modalFrameFirst;
    if (frameFirst) {
        // The client area stays hidden until its controls exist, so that
        // they appear together; the map request leaves at once.
        client_->hide();
        // Modality is set before the first show, since Qt applies a window's modality when it is
        // shown; sync then flushes the window-system requests before the slow control building
        // starts.
        widget_->setWindowModality(Qt::ApplicationModal);
        widget_->show();
        QGuiApplication::sync();
    }
    build(layout);
    // Children created under an already visible window stay hidden until shown, so the client area
    // and any menu bar made during build are shown explicitly.
    if (frameFirst) {
        client_->show();
        if (menuBar_)
            menuBar_->show();
    }
}

// alive_ is cleared first so that a showModal or close still on the stack sees the window is gone;
// quitting the modal loop lets that showModal return.
Window::~Window() {
    *alive_ = false;
    if (modalLoop_)
        modalLoop_->quit();
    // Widgets first: they hold pointers to their controls, not the reverse.
    delete widget_;
    controls_.clear();
    standIns_.clear();
}

void Window::build(const WindowLayout& layout) {
    // Controls already made, by layout id, with their layout entry; a later child looks up its
    // container here, and for a tab control reads the container's children list.
    std::map<uint32_t, std::pair<const ControlLayout*, Control*>> built;
    MenuItem* currentMenu = nullptr;
    for (const ControlLayout& item : layout.controls) {
        std::unique_ptr<Control> control;
        if (item.kind == ControlKind::MenuItem) {
            // An item flagged as belonging to the preceding menu attaches to the latest top-level
            // menu; with no menu before it, it becomes a top-level menu itself.
            if (item.itemOfPrecedingMenu && currentMenu) {
                control = std::make_unique<MenuItem>(item, *currentMenu);
            } else {
                // The menu bar is made on the first top-level menu, so a window without menus has
                // none.
                if (!menuBar_) {
                    menuBar_ = new QMenuBar(widget_);
                    widget_->layout()->setMenuBar(menuBar_);
                }
                auto menu = std::make_unique<MenuItem>(item, menuBar_, widget_);
                currentMenu = menu.get();
                control = std::move(menu);
            }
        } else {
            // The container must come earlier in the layout; anything else
            // (a missing or later parent) places the control in the client area.
            QWidget* parent = client_;
            auto container = built.find(item.parent);
            if (item.parent != 0 && container != built.end()) {
                const auto [parentLayout, parentControl] = container->second;
                // The page is the count of zero separators before this id in the container's
                // children: children {a, 0, b, c} put b on page 1. An id missing from the list
                // gets the page after all separators. A page past the end falls back to page 0,
                // then to the client area if there are no pages.
                if (auto* tabs = dynamic_cast<TabControl*>(parentControl)) {
                    int page = 0;
                    for (uint32_t child : parentLayout->children) {
                        if (child == item.id)
                            break;
                        if (child == 0)
                            ++page;
                    }
                    QWidget* pageWidget = tabs->page(page);
                    parent = pageWidget ? pageWidget : tabs->page(0);
                    if (!parent)
                        parent = client_;
                } else if (parentControl->widget() &&
                           (parentControl->kind() == ControlKind::GroupBox ||
                            parentControl->kind() == ControlKind::ShapeBox)) {
                    parent = parentControl->widget();
                }
            }
            control = makeControl(item, parent);
        }
        // When two entries share an id, only the first is recorded as a container; id 0 is never
        // recorded, and parent 0 never looks one up.
        if (item.id != 0 && built.count(item.id) == 0)
            built[item.id] = {&item, control.get()};
        controls_.push_back(std::move(control));
    }
    // Runs after every control exists: it pairs layout entries with controls_ by position, which
    // holds because each entry pushes exactly one control.
    nameByCaptions(layout, controls_);
}

std::unique_ptr<Control> Window::makeControl(const ControlLayout& layout, QWidget* parent) {
    switch (layout.kind) {
    case ControlKind::Label:
        return std::make_unique<Label>(layout, parent);
    case ControlKind::TransparentLabel:
        return std::make_unique<TransparentLabel>(layout, parent);
    case ControlKind::Button:
        return std::make_unique<Button>(layout, parent);
    case ControlKind::EditBox:
        return std::make_unique<EditBox>(layout, parent);
    case ControlKind::CheckBox:
        return std::make_unique<CheckBox>(layout, parent);
    case ControlKind::RadioButton:
        return std::make_unique<RadioButton>(layout, parent);
    case ControlKind::ComboBox:
        return std::make_unique<ComboBox>(layout, parent);
    case ControlKind::ListBox:
        return std::make_unique<ListBox>(layout, parent);
    case ControlKind::GroupBox:
        return std::make_unique<GroupBox>(layout, parent);
    case ControlKind::ShapeBox:
        return std::make_unique<ShapeBox>(layout, parent);
    case ControlKind::DrawingBoard:
        return std::make_unique<DrawingBoard>(layout, parent);
    // A timer gets the window widget rather than its container.
    case ControlKind::Timer:
        return std::make_unique<Timer>(layout, widget_);
    case ControlKind::PictureButton:
        return std::make_unique<PictureButton>(layout, parent);
    case ControlKind::HyperlinkBox:
        return std::make_unique<HyperlinkBox>(layout, parent);
    case ControlKind::ScriptComponent:
        return std::make_unique<ScriptComponent>(layout);
    case ControlKind::ListView:
        return std::make_unique<ListView>(layout, parent);
    case ControlKind::TabControl:
        return std::make_unique<TabControl>(layout, parent);
    case ControlKind::AnimationBox:
        return std::make_unique<AnimationBox>(layout, parent);
    case ControlKind::AnimationObject:
        return std::make_unique<AnimationObject>(layout);
    case ControlKind::BrowserBox:
        return std::make_unique<BrowserBox>(layout, parent);
    case ControlKind::MenuItem:
        if (!spareBar_) {
            spareBar_ = new QMenuBar(widget_);
            spareBar_->hide();
        }
        return std::make_unique<MenuItem>(layout, spareBar_, widget_);
    case ControlKind::Window:
        break;
    }
    // An unknown kind keeps its name and geometry but shows nothing.
    return std::make_unique<Control>(layout);
}

Control& Window::standIn(std::string_view name, ControlKind kind) {
    for (const auto& spare : standIns_)
        if (spare->name() == name && spare->kind() == kind)
            return *spare;
    ControlLayout layout;
    layout.kind = kind;
    layout.name = std::string(name);
    layout.visible = false;
    standIns_.push_back(makeControl(layout, client_));
    return *standIns_.back();
}

std::string Window::title() const {
    return fromQString(widget_->windowTitle());
}

void Window::setTitle(const std::string& title) {
    widget_->setWindowTitle(toQString(title));
}

Control* Window::find(std::string_view name) const {
    for (const auto& control : controls_)
        if (control->name() == name)
            return control.get();
    return nullptr;
}

void Window::onEvent(int event, EventHandler handler) {
    handlers_.set(event, std::move(handler));
}

void Window::emitEvent(int event, EventArgs args) {
    handlers_.run(event, args);
}

// created_ limits event 0 to a single run, even though show may be called again after a close.
void Window::fireCreated() {
    if (created_)
        return;
    created_ = true;
    emitEvent(0);
}

void Window::show() {
    open_ = true;
    widget_->show();
    fireCreated();
}

// The local copy of alive_ outlives the window. The created handler run by show, or any handler
// while the loop runs, may delete this window, and after that no member may be touched.
void Window::showModal() {
    std::shared_ptr<bool> alive = alive_;
    widget_->setWindowModality(Qt::ApplicationModal);
    show();
    // If a created handler already closed the window, no loop starts.
    if (!*alive || !open_)
        return;
    QEventLoop loop;
    modalLoop_ = &loop;
    // Ends when close or the destructor calls quit, or when the application quits.
    loop.exec(QEventLoop::DialogExec);
    if (!*alive)
        return;
    // Cleared before close because the loop has ended. If close already ran, open_ is false and
    // this close returns at once.
    modalLoop_ = nullptr;
    // The loop also ends when the program quits; the window closes with it.
    close();
}

// windowHandle is null until the widget has a native window; before then this only raises and
// activates.
void Window::stayAbove(const Window& owner) {
    if (QWindow* handle = widget_->windowHandle())
        handle->setTransientParent(owner.widget_->windowHandle());
    widget_->raise();
    widget_->activateWindow();
}

// closing_ blocks a handler that calls close again and makes the frame's close requests wait. Each
// emit is followed by an alive check because the handler may have deleted the window.
void Window::close() {
    if (!open_ || closing_)
        return;
    std::shared_ptr<bool> alive = alive_;
    closing_ = true;
    emitEvent(1);
    if (!*alive)
        return;
    emitEvent(2);
    if (!*alive)
        return;
    // State is reset only after both events ran, so a window deleted mid-close is never touched.
    closing_ = false;
    open_ = false;
    widget_->hide();
    if (modalLoop_)
        modalLoop_->quit();
    if (closeHook_) {
        // Copied before the call, so the hook stays valid even if it replaces the window's hook
        // while it runs.
        std::function<void()> hook = closeHook_;
        hook();
    }
}

void Window::setCloseHook(std::function<void()> hook) {
    closeHook_ = std::move(hook);
}

void Window::setCloseRequestGuard(std::function<bool()> mayClose) {
    mayClose_ = std::move(mayClose);
}

QWidget* Window::widget() const {
    return widget_;
}
