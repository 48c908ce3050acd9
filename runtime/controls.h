#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/control.h"

// The simple control kinds: labels, buttons, check and radio boxes, choice
// lists, containers, pictures, the timer and the invisible script component.

class ListView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QTimer;
class QToolButton;

class Label : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    Label(const ControlLayout& layout, QWidget* parent);

    std::string text() const;
    void setText(const std::string& text);

    void setSpokenContext(const std::string& before, const std::string& after) override;

protected:
    QLabel* label_;

private:
    void refreshSpokenName();

    // Set when the label is read with words around its text.
    bool spoken_ = false;
    std::string spokenBefore_, spokenAfter_;
};

// A label without a background of its own.
class TransparentLabel : public Label {
public:
    static constexpr ControlKind kKind = ControlKind::TransparentLabel;
    TransparentLabel(const ControlLayout& layout, QWidget* parent);
};

class Button : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Button;
    Button(const ControlLayout& layout, QWidget* parent);

    std::string caption() const;
    void setCaption(const std::string& caption);
    // Presses the button as the player would (nothing happens while disabled).
    void click();
    void onClicked(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QPushButton* button_;
};

class CheckBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::CheckBox;
    CheckBox(const ControlLayout& layout, QWidget* parent);

    std::string caption() const;
    void setCaption(const std::string& caption);
    bool checked() const;
    void setChecked(bool checked);
    void onClicked(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QCheckBox* box_;
};

// Radio buttons in one container exclude each other.
class RadioButton : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::RadioButton;
    RadioButton(const ControlLayout& layout, QWidget* parent);

    std::string caption() const;
    void setCaption(const std::string& caption);
    bool checked() const;
    void setChecked(bool checked);
    void onClicked(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QRadioButton* button_;
};

// A drop-down list whose items carry an integer value each; an editable one
// also takes a text of the player's own. Event 0: the player chose an item.
class ComboBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ComboBox;
    ComboBox(const ControlLayout& layout, QWidget* parent);

    int itemCount() const;
    // Returns the new item's index.
    int addItem(const std::string& text, int32_t value = 0);
    bool removeItem(int index);
    void clear();
    std::string itemText(int index) const; // "" outside the items
    int32_t itemValue(int index) const;    // 0 outside the items
    bool setItemValue(int index, int32_t value);
    // -1 for none. Setting the index does not run event 0; choose does.
    int currentIndex() const;
    void setCurrentIndex(int index);
    void choose(int index);
    // The text shown: the typed text of an editable box, else the current item's.
    std::string text() const;
    void setText(const std::string& text);
    void onSelectionChanged(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QComboBox* combo_;
};

// Event 0: the player chose a line (args.row).
class ListBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ListBox;
    ListBox(const ControlLayout& layout, QWidget* parent);

    int itemCount() const;
    int addItem(const std::string& text);
    bool removeItem(int index);
    void clear();
    std::string itemText(int index) const;
    // -1 for none. Setting the index does not run event 0; choose does.
    int currentIndex() const;
    void setCurrentIndex(int index);
    void choose(int index);
    void onSelectionChanged(EventHandler handler) { onEvent(0, std::move(handler)); }

protected:
    int rowAt(int x, int y) const override;
    QWidget* inputWidget() const override;
    void mousePressArrives() override { rowMoved_ = false; }

private:
    QListWidget* list_;
    bool rowMoved_ = false;   // the current line moved during this press
    bool pressMoved_ = false; // the last press moved it
};

// A framed container with a title.
class GroupBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::GroupBox;
    GroupBox(const ControlLayout& layout, QWidget* parent);

    std::string caption() const;
    void setCaption(const std::string& caption);

private:
    QGroupBox* box_;
};

// A plain framed container.
class ShapeBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ShapeBox;
    ShapeBox(const ControlLayout& layout, QWidget* parent);
};

// Shows a picture given as PNG, JPEG, GIF or BMP bytes.
class DrawingBoard : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::DrawingBoard;
    DrawingBoard(const ControlLayout& layout, QWidget* parent);

    // False (and the board cleared) when the bytes are no picture.
    bool setImage(const std::string& bytes);
    void clearImage();
    bool hasImage() const;

private:
    QLabel* board_;
};

// A small button that shows a picture. Event 0: clicked.
class PictureButton : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::PictureButton;
    PictureButton(const ControlLayout& layout, QWidget* parent);

    bool setImage(const std::string& bytes);
    // Shows the icon that rows of `list` with that icon index show, as a
    // legend of the list does.
    void showListIcon(const ListView& list, int icon);
    void click();
    void onClicked(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QToolButton* button_;
};

// A link text; clicking it runs event 0 and opens a web address in the browser.
class HyperlinkBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::HyperlinkBox;
    HyperlinkBox(const ControlLayout& layout, QWidget* parent);

    std::string caption() const;
    void setCaption(const std::string& caption);
    std::string address() const;
    void setAddress(const std::string& address);

private:
    void refresh();

    QLabel* link_;
    std::string caption_;
    std::string address_;
};

// A page of rich text. It never fetches anything: the program gives it the
// page's text; the address is kept for the program to read back.
class BrowserBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::BrowserBox;
    BrowserBox(const ControlLayout& layout, QWidget* parent);

    void setHtml(const std::string& html);
    std::string address() const { return address_; }
    void setAddress(const std::string& address) { address_ = address; }

private:
    QTextBrowser* browser_;
    std::string address_;
};

// Ticks every `interval` ms (event 0) while the interval is above 0. It runs
// from the window's creation; setting the interval restarts the count.
class Timer : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Timer;
    Timer(const ControlLayout& layout, QObject* owner);

    int interval() const { return interval_; }
    void setInterval(int ms);
    void onTick(EventHandler handler) { onEvent(0, std::move(handler)); }

private:
    QTimer* timer_;
    int interval_ = 0;
};

// Invisible; the program does its script's work in its own code.
class ScriptComponent : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ScriptComponent;
    explicit ScriptComponent(const ControlLayout& layout);
};
