/*
 * Builds a one-line or multi-line Qt text field whose length limit is counted in GBK bytes, and
 * enforces that limit on both kinds. The one-line box refuses over-limit edits through a validator
 * that reads the live limit by reference. The multi-line box has no validator, so linesChanged
 * puts back the last accepted text after any over-limit edit. Text set by the program goes through
 * fitted, which cuts it to fit instead of refusing it.
 */
#include "runtime/edit_box.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

#include "runtime/qt_text.h"

namespace {

// Refuses an edit that would take a one-line box past its byte limit.
class ByteLimitValidator : public QValidator {
public:
    // Holds a reference to the box's maxBytes_, so setMaxBytes changes the limit without replacing
    // the validator.
    ByteLimitValidator(const int& maxBytes, QObject* parent)
        : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int&) const override {
        return maxBytes_ > 0 && gbkLength(input) > maxBytes_ ? Invalid : Acceptable;
    }

private:
    const int& maxBytes_;
};

} // namespace

EditBox::EditBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), maxBytes_(layout.maxLength > 0 ? layout.maxLength : 0),
      masked_(layout.masked) {
    if (layout.multiline) {
        lines_ = new QPlainTextEdit(parent);
        accepted_ = fitted(toQString(layout.caption));
        lines_->setPlainText(accepted_);
        QObject::connect(lines_, &QPlainTextEdit::textChanged, lines_, [this] { linesChanged(); });
        setWidget(lines_, layout);
    } else {
        line_ = new QLineEdit(parent);
        line_->setValidator(new ByteLimitValidator(maxBytes_, line_));
        line_->setText(fitted(toQString(layout.caption)));
        line_->setEchoMode(masked_ ? QLineEdit::Password : QLineEdit::Normal);
        QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { emitEvent(0); });
        setWidget(line_, layout);
    }
}

std::string EditBox::text() const {
    return fromQString(line_ ? line_->text() : lines_->toPlainText());
}

void EditBox::setText(const std::string& text) {
    const QString value = fitted(toQString(text));
    if (line_) {
        line_->setText(value);
    } else {
        accepted_ = value;
        lines_->setPlainText(value);
    }
}

void EditBox::setMaxBytes(int maxBytes) {
    maxBytes_ = maxBytes > 0 ? maxBytes : 0;
    const QString current = line_ ? line_->text() : lines_->toPlainText();
    const QString cut = fitted(current);
    // Only a text that had to be cut is set again, so lowering the limit does not raise event 0
    // for a text that already fits.
    if (cut != current)
        setText(fromQString(cut));
}

void EditBox::setMasked(bool masked) {
    masked_ = masked;
    if (line_)
        line_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void EditBox::focusEnd() {
    if (line_) {
        line_->setFocus();
        line_->end(false);
    } else {
        lines_->setFocus();
        lines_->moveCursor(QTextCursor::End);
    }
}

QWidget* EditBox::inputWidget() const {
    // Several lines take the mouse in their viewport.
    return lines_ ? lines_->viewport() : line_;
}

QString EditBox::fitted(const QString& text) const {
    if (maxBytes_ <= 0 || gbkLength(text) <= maxBytes_)
        return text;
    // Cut whole characters (surrogate pairs stay together) until it fits.
    QString cut = text;
    // Example with a limit of 4: "ab中文" counts 6 bytes; one chop leaves "ab中" at 4, and the loop
    // stops.
    while (!cut.isEmpty() && gbkLength(cut) > maxBytes_) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

void EditBox::linesChanged() {
    if (reverting_)
        return;
    const QString current = lines_->toPlainText();
    if (maxBytes_ > 0 && gbkLength(current) > maxBytes_) {
        // Undo the edit that went past the limit, keeping the cursor where the
        // refused text would have begun.
        const int cursorAt = lines_->textCursor().position();
        // Example: accepted "abc" with a limit of 3, and the player pastes "xy" at 1, giving
        // "axybc" with the cursor at 3; refused is 2, so the cursor goes back to 1.
        const int refused = static_cast<int>(current.size() - accepted_.size());
        // setPlainText fires textChanged again; the flag makes that nested call return at once, so
        // the restored text is neither checked nor reported as a change.
        reverting_ = true;
        lines_->setPlainText(accepted_);
        reverting_ = false;
        QTextCursor cursor = lines_->textCursor();
        const int place = cursorAt - refused;
        cursor.setPosition(
            place >= 0 && place <= accepted_.size() ? place : static_cast<int>(accepted_.size()));
        lines_->setTextCursor(cursor);
        return;
    }
    accepted_ = current;
    emitEvent(0);
}
