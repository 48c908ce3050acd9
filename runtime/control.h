#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "image/form_layout.h"

class QObject;
class QString;
class QWidget;

// What a handler learns about the event that called it.
struct EventArgs {
    int event = 0;
    int row = -1;     // list views and list boxes: the row concerned, -1 for none
    int x = 0, y = 0; // mouse events: the position within the control
};

using EventHandler = std::function<void(const EventArgs&)>;

// The handlers of a control's or a window's events, one per event number.
class EventHandlers {
public:
    // Replaces the event's handler; an empty one removes it.
    void set(int event, EventHandler handler);
    bool has(int event) const { return handlers_.count(event) != 0; }
    // Runs the event's handler, if any.
    void run(int event, EventArgs args) const;

private:
    std::map<int, EventHandler> handlers_;
};

// Events common to every kind carry negative numbers; each kind's own start at 0.
enum CommonEvent : int {
    kEventMousePress = -1,
    kEventMouseRelease = -2,
    kEventDoubleClick = -3,
    kEventRightPress = -4,
    kEventRightRelease = -5,
    kEventFocusIn = -7,
    kEventFocusOut = -8,
    kEventKeyPress = -9,
    kEventKeyRelease = -10,
};

// A control built from its layout. Texts are GBK; the widget (if the kind has
// one) belongs to the window's widget tree.
class Control {
public:
    explicit Control(const ControlLayout& layout);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    uint32_t id() const { return id_; }
    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    // The control's widget; null for the kinds that show nothing (timer,
    // script component, menu item, animation object).
    QWidget* widget() const { return widget_; }

    virtual bool visible() const;
    virtual void setVisible(bool visible);
    virtual bool enabled() const;
    virtual void setEnabled(bool enabled);

    // Position relative to the container, and size, in pixels.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setGeometry(int left, int top, int width, int height);

    // Brings the control in front of its siblings.
    void raise();

    // The words a screen reader says around what the control shows, so that
    // a value is read with what it is (GBK; either may be empty). A label is
    // read as `before`, its text and `after`; other kinds as the two words.
    virtual void setSpokenContext(const std::string& before, const std::string& after);

    // Registers the handler of an event number, replacing an earlier one; an
    // empty handler removes it.
    void onEvent(int event, EventHandler handler);
    bool hasHandler(int event) const;

    // Runs the handler of an event, if any, as the window system would.
    void emitEvent(int event, EventArgs args = {});

protected:
    // Adopts the control's widget: applies the layout's geometry, visibility and
    // enabled state and routes its mouse, focus and key input to the common events.
    void setWidget(QWidget* widget, const ControlLayout& layout);

    // For controls with rows: the row under a point of the widget, or -1.
    virtual int rowAt(int x, int y) const;

    // The widget that receives mouse input (a scroll area's viewport).
    virtual QWidget* inputWidget() const { return widget_; }

    // Called for every mouse press, before the widget handles it.
    virtual void mousePressArrives() {}

    // The name a screen reader says: the words given, the empty ones left
    // out, a space between the others.
    static QString spokenName(std::initializer_list<QString> words);

private:
    friend class CommonEventRelay;

    uint32_t id_;
    ControlKind kind_;
    std::string name_;
    QWidget* widget_ = nullptr;
    QObject* relay_ = nullptr;
    // Kept for controls without a widget.
    bool visible_ = true;
    bool enabled_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    EventHandlers handlers_;
};
