#pragma once

#include <string>

#include <QString>

#include "runtime/control.h"

class QLineEdit;
class QPlainTextEdit;

// A text field, one line or several. Its limit counts GBK bytes, so that a
// Chinese character counts as two: typing or pasting past the limit is refused
// whole, and a text set by the program is cut at the last character that fits.
// Event 0: the content changed (by the player or the program).
class EditBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::EditBox;
    EditBox(const ControlLayout& layout, QWidget* parent);

    std::string text() const;
    void setText(const std::string& text);

    // 0: no limit.
    int maxBytes() const { return maxBytes_; }
    void setMaxBytes(int maxBytes);

    bool masked() const { return masked_; }
    void setMasked(bool masked);
    bool multiline() const { return lines_ != nullptr; }

    // Places the cursor after the text and gives the box the keyboard.
    void focusEnd();

    void onChanged(EventHandler handler) { onEvent(0, std::move(handler)); }

protected:
    QWidget* inputWidget() const override;

private:
    QString fitted(const QString& text) const;
    void linesChanged();

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    int maxBytes_ = 0;
    bool masked_ = false;
    QString accepted_; // several lines: the last text within the limit
    bool reverting_ = false;
};
