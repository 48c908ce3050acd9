#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "image/form_layout.h"
#include "runtime/control.h"

// Makes the program's face the application's font; call it once the
// QApplication exists. The layouts leave gaps of spaces in their captions for
// the fields that sit in them, measured for Chinese characters with letters
// and spaces half as wide: a monospaced CJK face keeps those gaps where the
// layouts put the fields, where a proportional one shrinks the spaces to a
// third and hides words under the fields.
void useProgramFont();

class QEventLoop;
class QMenuBar;
class QWidget;
class WindowWidget;

// A window built from its layout: title, place and size, the menu bar, and
// every control placed in its container (the client area, a group or shape
// box, or a tab page) at a position relative to that container.
//
// Events: 0 created (once, when first shown), 1 and 2 closing (in this order,
// once per close, whether the program or the player closes it), and the
// common mouse events (-1 press and so on) on the window's own surface.
class Window {
public:
    // How a window reaches the screen. `modalFrameFirst` maps the empty frame
    // (title, place, size, modal) before the controls are made, for the first
    // window of the program: making controls lays out their texts, which
    // loads the font database, and the player should see the window while
    // that happens. It still opens through showModal().
    enum class Framing { whole, modalFrameFirst };

    explicit Window(const WindowLayout& layout, Framing framing = Framing::whole);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return name_; }
    std::string title() const;
    void setTitle(const std::string& title);

    // The control of that name as its kind. A name the layout lacks, or a
    // control of another kind, gets a hidden stand-in of the kind asked for,
    // so that the program carries on; find tells whether it exists.
    template <class T> T& control(std::string_view name) {
        if (T* found = dynamic_cast<T*>(find(name)))
            return *found;
        return static_cast<T&>(standIn(name, T::kKind));
    }
    template <class T> T* find(std::string_view name) const { return dynamic_cast<T*>(find(name)); }
    Control* find(std::string_view name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    void onEvent(int event, EventHandler handler);
    // The created event (0): the window is shown for the first time.
    void onCreated(EventHandler handler) { onEvent(0, std::move(handler)); }
    void emitEvent(int event, EventArgs args = {});

    // Runs the created event unless it has run; the runtimes call it as they show the window.
    void fireCreated();

    // Shows the window and returns at once.
    void show();
    // Shows the window above the others and returns when it has been closed.
    void showModal();
    // Closes the window: closing events, then hidden; ends its modal show.
    void close();
    // Keeps this window above `owner` (as its dialog) and brings it to the front.
    void stayAbove(const Window& owner);
    bool isOpen() const { return open_; }

    // Called after every close; the runtime uses it to end the program when
    // the main window closes.
    void setCloseHook(std::function<void()> hook);

    // Asked when the player requests a close (the close box); false keeps the
    // window open. The program's own close() always closes.
    void setCloseRequestGuard(std::function<bool()> mayClose);

    QWidget* widget() const;

private:
    friend class WindowWidget;

    void build(const WindowLayout& layout);
    Control& standIn(std::string_view name, ControlKind kind);
    std::unique_ptr<Control> makeControl(const ControlLayout& layout, QWidget* parent);

    std::string name_;
    WindowWidget* widget_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<Control>> standIns_;
    EventHandlers handlers_;
    std::function<void()> closeHook_;
    std::function<bool()> mayClose_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QMenuBar* spareBar_ = nullptr; // holds stand-in menus
    QEventLoop* modalLoop_ = nullptr;
    bool created_ = false;
    bool open_ = false;
    bool closing_ = false;
};
