/*
 * Wraps each control kind around one Qt widget created under the window's widget, converting GBK
 * texts with toQString and fromQString. Each constructor sets its widget up from the layout,
 * connects the widget's user-action signal, where there is one, to event 0, and calls setWidget
 * last so the layout's geometry, state and input relay apply to the finished widget. The setters
 * raise no event, through QSignalBlocker or signals that only user actions emit; events come from
 * the player, timer timeouts, click and choose. Timer and ScriptComponent create no widget.
 */
#include "runtime/controls.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "runtime/list_view.h"
#include "runtime/picture.h"
#include "runtime/qt_text.h"

Label::Label(const ControlLayout& layout, QWidget* parent)
    : Control(layout), label_(new QLabel(parent)) {
    // Texts often come from the game's replies: never read them as mark-up.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Filling the background makes the label paint over whatever lies beneath it; TransparentLabel
    // turns this off.
    label_->setAutoFillBackground(true);
    label_->setText(toQString(layout.caption));
    setWidget(label_, layout);
}

std::string Label::text() const {
    return fromQString(label_->text());
}

void Label::setText(const std::string& text) {
    label_->setText(toQString(text));
    // Keeps the screen reader's name in step with the new text once a spoken context has been set.
    refreshSpokenName();
}

void Label::setSpokenContext(const std::string& before, const std::string& after) {
    spoken_ = true;
    spokenBefore_ = before;
    spokenAfter_ = after;
    refreshSpokenName();
}

void Label::refreshSpokenName() {
    // Until the first setSpokenContext, spoken_ stays false and the label's accessible name is
    // left alone.
    if (spoken_)
        label_->setAccessibleName(
            spokenName({toQString(spokenBefore_), label_->text(), toQString(spokenAfter_)}));
}

TransparentLabel::TransparentLabel(const ControlLayout& layout, QWidget* parent)
    : Label(layout, parent) {
    label_->setAutoFillBackground(false);
}

Button::Button(const ControlLayout& layout, QWidget* parent)
    : Control(layout), button_(new QPushButton(parent)) {
    button_->setText(toQString(layout.caption));
    // With auto-default off the button does not become a dialog's default button when focused, so
    // Enter pressed elsewhere does not click it.
    button_->setAutoDefault(false);
    // The button is the connection's context, so the connection ends when the widget is destroyed.
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { emitEvent(0); });
    setWidget(button_, layout);
}

std::string Button::caption() const {
    return fromQString(button_->text());
}

void Button::setCaption(const std::string& caption) {
    button_->setText(toQString(caption));
}

void Button::click() {
    // Goes through the widget's click, so it emits clicked and raises event 0 just as a player's
    // click would, and does nothing while the button is disabled.
    button_->click();
}

CheckBox::CheckBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), box_(new QCheckBox(parent)) {
    box_->setText(toQString(layout.caption));
    // setChecked never emits clicked, so neither this initial state nor a later setChecked raises
    // event 0.
    box_->setChecked(layout.checked);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { emitEvent(0); });
    setWidget(box_, layout);
}

std::string CheckBox::caption() const {
    return fromQString(box_->text());
}

void CheckBox::setCaption(const std::string& caption) {
    box_->setText(toQString(caption));
}

bool CheckBox::checked() const {
    return box_->isChecked();
}

void CheckBox::setChecked(bool checked) {
    box_->setChecked(checked);
}

RadioButton::RadioButton(const ControlLayout& layout, QWidget* parent)
    : Control(layout), button_(new QRadioButton(parent)) {
    button_->setText(toQString(layout.caption));
    button_->setChecked(layout.checked);
    QObject::connect(button_, &QRadioButton::clicked, button_, [this] { emitEvent(0); });
    setWidget(button_, layout);
}

std::string RadioButton::caption() const {
    return fromQString(button_->text());
}

void RadioButton::setCaption(const std::string& caption) {
    button_->setText(toQString(caption));
}

bool RadioButton::checked() const {
    return button_->isChecked();
}

void RadioButton::setChecked(bool checked) {
    button_->setChecked(checked);
}

ComboBox::ComboBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), combo_(new QComboBox(parent)) {
    combo_->setEditable(layout.editable);
    // With NoInsert, text typed and confirmed with Enter stays the edit text and is not added as a
    // new item.
    if (layout.editable)
        combo_->setInsertPolicy(QComboBox::NoInsert);
    // An item with no matching value gets 0.
    for (size_t i = 0; i < layout.items.size(); ++i)
        addItem(layout.items[i], i < layout.itemValues.size() ? layout.itemValues[i] : 0);
    setCurrentIndex(layout.currentIndex);
    // With no item chosen, an editable box shows the layout's caption as its text.
    if (layout.editable && layout.currentIndex < 0)
        combo_->setEditText(toQString(layout.caption));
    // activated comes only from the player's choice, including a choice of the item already
    // current; the index travels in the row of EventArgs, and its event field is replaced when the
    // handler runs.
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
        emitEvent(0, EventArgs{0, index});
    });
    setWidget(combo_, layout);
}

int ComboBox::itemCount() const {
    return combo_->count();
}

int ComboBox::addItem(const std::string& text, int32_t value) {
    // Signals are blocked so that adding the first item, which makes it current, notifies nothing;
    // the return value is the new item's index.
    QSignalBlocker quiet(combo_);
    combo_->addItem(toQString(text), QVariant(value));
    return combo_->count() - 1;
}

bool ComboBox::removeItem(int index) {
    if (index < 0 || index >= combo_->count())
        return false;
    QSignalBlocker quiet(combo_);
    combo_->removeItem(index);
    return true;
}

void ComboBox::clear() {
    QSignalBlocker quiet(combo_);
    combo_->clear();
}

std::string ComboBox::itemText(int index) const {
    if (index < 0 || index >= combo_->count())
        return {};
    return fromQString(combo_->itemText(index));
}

int32_t ComboBox::itemValue(int index) const {
    if (index < 0 || index >= combo_->count())
        return 0;
    return combo_->itemData(index).toInt();
}

bool ComboBox::setItemValue(int index, int32_t value) {
    if (index < 0 || index >= combo_->count())
        return false;
    combo_->setItemData(index, QVariant(value));
    return true;
}

int ComboBox::currentIndex() const {
    return combo_->currentIndex();
}

void ComboBox::setCurrentIndex(int index) {
    QSignalBlocker quiet(combo_);
    // An index out of range becomes -1, which leaves no item chosen.
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

// Does what a player's choice would: selects the item and raises event 0 with its index. An
// out-of-range index does neither.
void ComboBox::choose(int index) {
    if (index < 0 || index >= combo_->count())
        return;
    setCurrentIndex(index);
    emitEvent(0, EventArgs{0, index});
}

std::string ComboBox::text() const {
    return fromQString(combo_->currentText());
}

void ComboBox::setText(const std::string& text) {
    QSignalBlocker quiet(combo_);
    // A non-editable box selects the item with exactly this text; when none matches, findText
    // gives -1 and no item stays chosen.
    if (combo_->isEditable())
        combo_->setEditText(toQString(text));
    else
        combo_->setCurrentIndex(combo_->findText(toQString(text), Qt::MatchExactly));
}

ListBox::ListBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), list_(new QListWidget(parent)) {
    for (const std::string& item : layout.items)
        addItem(item);
    setCurrentIndex(layout.currentIndex);
    // Every choice by the player counts, also a click on the line already
    // chosen (the canned messages are picked again after the list reopens);
    // a click that moves the choice reports it once.
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
        // A change of the current row, by mouse or keys, raises event 0 here, and rowMoved_ marks
        // it so that the click causing it is not reported a second time.
        rowMoved_ = true;
        emitEvent(0, EventArgs{0, row});
    });
    // At the press, pressMoved_ takes the value of rowMoved_, so the click handler knows whether
    // this press already raised the event.
    QObject::connect(list_, &QListWidget::itemPressed, list_,
                     [this](QListWidgetItem*) { pressMoved_ = rowMoved_; });
    QObject::connect(list_, &QListWidget::itemClicked, list_, [this](QListWidgetItem* item) {
        // A click that moved nothing, as on the row already chosen, is reported here; pressMoved_
        // is then cleared for the next press.
        if (!pressMoved_)
            emitEvent(0, EventArgs{0, list_->row(item)});
        pressMoved_ = false;
    });
    setWidget(list_, layout);
}

int ListBox::itemCount() const {
    return list_->count();
}

int ListBox::addItem(const std::string& text) {
    QSignalBlocker quiet(list_);
    list_->addItem(toQString(text));
    return list_->count() - 1;
}

bool ListBox::removeItem(int index) {
    if (index < 0 || index >= list_->count())
        return false;
    QSignalBlocker quiet(list_);
    // takeItem hands the item over without deleting it, so it is deleted here.
    delete list_->takeItem(index);
    return true;
}

void ListBox::clear() {
    QSignalBlocker quiet(list_);
    list_->clear();
}

std::string ListBox::itemText(int index) const {
    if (index < 0 || index >= list_->count())
        return {};
    return fromQString(list_->item(index)->text());
}

int ListBox::currentIndex() const {
    return list_->currentRow();
}

void ListBox::setCurrentIndex(int index) {
    QSignalBlocker quiet(list_);
    list_->setCurrentRow(index >= 0 && index < list_->count() ? index : -1);
}

void ListBox::choose(int index) {
    if (index < 0 || index >= list_->count())
        return;
    setCurrentIndex(index);
    emitEvent(0, EventArgs{0, index});
}

int ListBox::rowAt(int x, int y) const {
    // The point is in viewport coordinates; a point below the last row gives an invalid index,
    // whose row is -1.
    return list_->indexAt(QPoint(x, y)).row();
}

QWidget* ListBox::inputWidget() const {
    // The viewport, not the list widget, receives the mouse, so setWidget installs the relay there
    // as well.
    return list_->viewport();
}

GroupBox::GroupBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), box_(new QGroupBox(parent)) {
    box_->setTitle(toQString(layout.caption));
    setWidget(box_, layout);
}

std::string GroupBox::caption() const {
    return fromQString(box_->title());
}

void GroupBox::setCaption(const std::string& caption) {
    box_->setTitle(toQString(caption));
}

ShapeBox::ShapeBox(const ControlLayout& layout, QWidget* parent) : Control(layout) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    setWidget(frame, layout);
}

DrawingBoard::DrawingBoard(const ControlLayout& layout, QWidget* parent)
    : Control(layout), board_(new QLabel(parent)) {
    board_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A picture fills the board, as the verification pictures must however
    // large the server draws them.
    board_->setScaledContents(true);
    setWidget(board_, layout);
}

bool DrawingBoard::setImage(const std::string& bytes) {
    const QImage image = imageFromBytes(bytes);
    if (image.isNull()) {
        // Bytes that are no picture also remove the picture shown before, and return false.
        board_->clear();
        return false;
    }
    board_->setPixmap(QPixmap::fromImage(image));
    return true;
}

void DrawingBoard::clearImage() {
    board_->clear();
}

bool DrawingBoard::hasImage() const {
    return !board_->pixmap().isNull();
}

PictureButton::PictureButton(const ControlLayout& layout, QWidget* parent)
    : Control(layout), button_(new QToolButton(parent)) {
    button_->setAutoRaise(true);
    QObject::connect(button_, &QToolButton::clicked, button_, [this] { emitEvent(0); });
    setWidget(button_, layout);
}

bool PictureButton::setImage(const std::string& bytes) {
    const QImage image = imageFromBytes(bytes);
    // Bytes that are no picture leave the button with no icon; the icon size is taken from the
    // button's size at this call.
    button_->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    button_->setIconSize(button_->size());
    return !image.isNull();
}

void PictureButton::showListIcon(const ListView& list, int icon) {
    // The size the list draws its icons at.
    button_->setIconSize(list.view()->iconSize());
    button_->setIcon(list.icon(icon));
}

void PictureButton::click() {
    button_->click();
}

// The address falls back to the caption when the layout gives none.
HyperlinkBox::HyperlinkBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), link_(new QLabel(parent)), caption_(layout.caption),
      address_(layout.address.empty() ? layout.caption : layout.address) {
    link_->setTextFormat(Qt::RichText);
    // Only the mouse can activate the link; the text itself cannot be selected.
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(link_, &QLabel::linkActivated, link_, [this](const QString& target) {
        // Event 0 is raised for every activated link, before the scheme check and whatever it
        // decides.
        emitEvent(0);
        // Only web addresses: a link never starts a program or opens a local file.
        const QUrl url(target);
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
    refresh();
    setWidget(link_, layout);
}

std::string HyperlinkBox::caption() const {
    return caption_;
}

void HyperlinkBox::setCaption(const std::string& caption) {
    caption_ = caption;
    refresh();
}

std::string HyperlinkBox::address() const {
    return address_;
}

void HyperlinkBox::setAddress(const std::string& address) {
    address_ = address;
    refresh();
}

void HyperlinkBox::refresh() {
    // Both parts are escaped, so a caption such as "a<b" shows as written and a quote in the
    // address cannot end the href attribute.
    link_->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(toQString(address_).toHtmlEscaped(), toQString(caption_).toHtmlEscaped()));
}

BrowserBox::BrowserBox(const ControlLayout& layout, QWidget* parent)
    : Control(layout), browser_(new QTextBrowser(parent)), address_(layout.address) {
    // With links not opened, clicking one leaves the shown page in place.
    browser_->setOpenLinks(false);
    setWidget(browser_, layout);
}

void BrowserBox::setHtml(const std::string& html) {
    browser_->setHtml(toQString(html));
}

Timer::Timer(const ControlLayout& layout, QObject* owner)
    : Control(layout), timer_(new QTimer(owner)) {
    // The QTimer belongs to owner, as this kind has no widget; each timeout raises event 0.
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { emitEvent(0); });
    setInterval(layout.interval);
}

void Timer::setInterval(int ms) {
    // A positive interval starts the timer, or restarts it from a full interval; 0 or less stops
    // it and leaves interval_ at 0.
    interval_ = ms > 0 ? ms : 0;
    if (interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

// Creates no widget, so the base keeps the visibility, enabled state and geometry in its own
// fields.
ScriptComponent::ScriptComponent(const ControlLayout& layout) : Control(layout) {}
