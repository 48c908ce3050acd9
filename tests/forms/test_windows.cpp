#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "forms/open_window.h"
#include "tests/support/qt_application.h"
#include "text/encoding.h"

namespace {

// Types text as the keyboard would, one character at a time; CJK included,
// which QTest's key clicks cannot send.
void typeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
};

// Whether a typed struct binds to a window built from a layout.
template <class Form>
bool binds(const WindowLayout& layout, std::optional<Form> (*bind)(Window&, std::string*),
           std::string& missing) {
    Window window(layout);
    return bind(window, &missing).has_value();
}

TEST_F(Windows, EveryWindowBuildsAndBinds) {
    forEachProgramForm([]<class Form>() {
        std::string missing;
        auto owner = OpenWindow<Form>::fromLayout(FormTraits<Form>::compiledLayout(), &missing);
        EXPECT_TRUE(owner) << FormTraits<Form>::kScreenshot << ":\n" << missing;
    });
    for (const ProgramWindow& window : kProgramWindows)
        EXPECT_EQ(window.layout().id, window.id) << window.screenshot;
}

TEST_F(Windows, BindingNamesWhatTheLayoutLacks) {
    WindowLayout withoutButton = mainWindowLayout();
    std::erase_if(withoutButton.controls,
                  [](const ControlLayout& c) { return c.name == utf8ToLocal("按钮4"); });
    std::string missing;
    EXPECT_FALSE(binds(withoutButton, bindMainWindow, missing));
    EXPECT_EQ(missing, "按钮4 (missing)\n");

    WindowLayout wrongKind = messageWindowLayout();
    for (ControlLayout& c : wrongKind.controls) {
        if (c.name == utf8ToLocal("编辑框1"))
            c.kind = ControlKind::Label;
    }
    EXPECT_FALSE(binds(wrongKind, bindMessageWindow, missing));
    EXPECT_EQ(missing, "编辑框1 (of another kind)\n");
}

TEST_F(Windows, BoundMembersAreTheNamedControls) {
    Window window(mainWindowLayout());
    std::optional<MainWindow> main = bindMainWindow(window);
    ASSERT_TRUE(main);
    EXPECT_EQ(localToUtf8(main->按钮4.caption()), "自动停车");
    EXPECT_EQ(localToUtf8(main->按钮_排名.caption()), "按经验排名");
    EXPECT_EQ(main->超级列表框_好友列表.columnCount(), 9);
    EXPECT_TRUE(main->超级列表框_好友列表.columnHidden(7));
    EXPECT_EQ(localToUtf8(main->超级列表框_好友列表.columnTitle(8)), "爱心");
    EXPECT_EQ(main->时钟1.interval(), 200);
    EXPECT_EQ(main->时钟2.interval(), 0);
    EXPECT_EQ(main->时钟3.interval(), 3000);
    EXPECT_EQ(localToUtf8(main->编辑框1.text()), "200");
    EXPECT_TRUE(main->选择框3.checked());
    EXPECT_EQ(main->高级选择夹1.pageCount(), 6);
    EXPECT_FALSE(main->菜单_车场操作.visible());
    EXPECT_TRUE(main->菜单_登陆.visible());
}

// The ticket note takes at most 50 GBK bytes; a Chinese character counts two.
TEST_F(Windows, TicketNoteHoldsFiftyBytes) {
    Window window(mainWindowLayout());
    std::optional<MainWindow> main = bindMainWindow(window);
    ASSERT_TRUE(main);
    EditBox& note = main->编辑框3;
    auto* line = qobject_cast<QLineEdit*>(note.widget());
    ASSERT_NE(line, nullptr);

    struct Case {
        std::string before; // UTF-8
        QString typed;
        size_t bytesAfter;
    } cases[] = {
        {std::string(49, 'a'), "b", 50},
        {std::string(50, 'a'), "b", 50},      // the 51st byte is refused
        {std::string(48, 'a'), "停", 50},     // two bytes fit
        {std::string(49, 'a'), "停", 49},     // two bytes do not
        {"", QString(26, QChar(0x505c)), 50}, // 25 characters of two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.size());
        note.setText(utf8ToLocal(c.before));
        line->setCursorPosition(line->text().size());
        typeText(line, c.typed);
        EXPECT_EQ(note.text().size(), c.bytesAfter);
    }

    note.setText(utf8ToLocal(std::string(30, 'x') + "停车停车停车停车停车停车"));
    EXPECT_EQ(note.text().size(), 50u) << "a text set by the program is cut to fit";
}

// Where the text of a caption starts within its widget, as its style draws
// it; -1 for widgets that show no caption of that kind.
int captionStart(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->textFormat() != Qt::PlainText || !(label->alignment() & Qt::AlignLeft))
            return -1;
        return label->contentsRect().left() + label->margin() + std::max(label->indent(), 0);
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !(qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)))
        return -1;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const auto element = qobject_cast<QCheckBox*>(widget) ? QStyle::SE_CheckBoxContents
                                                          : QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button).left();
}

QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

// Controls that sit in the gaps of a caption (the report page's counters in
// their sentence, the legends' pictures, the minute fields in their check
// boxes) cover none of its characters at the font the window shows.
TEST_F(Windows, NoControlCoversACharacterOfACaption) {
    forEachProgramForm([]<class Form>() {
        auto owner = OpenWindow<Form>::fromLayout(FormTraits<Form>::compiledLayout());
        ASSERT_TRUE(owner);
        std::map<QWidget*, std::string> names;
        for (const auto& control : owner->window().controls())
            if (control->widget())
                names[control->widget()] = localToUtf8(control->name());
        for (const auto& [widget, name] : names) {
            const QString text = captionOf(widget);
            const int start = captionStart(widget);
            if (text.isEmpty() || start < 0 || !widget->parentWidget())
                continue;
            const QFontMetrics metrics = widget->fontMetrics();
            const QRect box = widget->geometry();
            const int lineTop = box.top() + (box.height() - metrics.height()) / 2;
            // Siblings created later lie above the caption.
            const QObjectList siblings = widget->parentWidget()->children();
            const qsizetype above = siblings.indexOf(widget) + 1;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i].isSpace())
                    continue;
                const int left = box.left() + start + metrics.horizontalAdvance(text.left(i));
                const int right = box.left() + start + metrics.horizontalAdvance(text.left(i + 1));
                const QRect glyph(left, lineTop, right - left, metrics.height());
                for (qsizetype s = above; s < siblings.size(); ++s) {
                    auto* cover = qobject_cast<QWidget*>(siblings[s]);
                    if (cover && !cover->isHidden() && names.count(cover) &&
                        cover->geometry().intersects(glyph))
                        ADD_FAILURE() << FormTraits<Form>::kScreenshot << ": " << names[cover]
                                      << " covers \"" << QString(text[i]).toStdString() << "\" of "
                                      << name << " (\"" << text.toStdString() << "\")";
                }
            }
        }
    });
}

// A counter of the report page holds a five-digit number.
TEST_F(Windows, ReportCountersHoldFiveDigits) {
    Window window(mainWindowLayout());
    std::optional<MainWindow> main = bindMainWindow(window);
    ASSERT_TRUE(main);
    for (Label* counter : {&main->标签_好友总数, &main->标签_扫描数, &main->标签_发现的总数}) {
        const QFontMetrics metrics = counter->widget()->fontMetrics();
        EXPECT_GE(counter->width(), metrics.horizontalAdvance(QStringLiteral("99999")))
            << localToUtf8(counter->name());
    }
}

std::string spokenName(Control& control) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control.widget());
    return spoken ? spoken->text(QAccessible::Name).toStdString() : "(none)";
}

// A screen reader reads a value with the caption before it or the words of
// the sentence it stands in, and follows the value as it changes; buttons and
// lists keep or get the names their captions give them.
TEST_F(Windows, ScreenReadersReadValuesWithWhatTheyAre) {
    auto main = OpenWindow<MainWindow>::open();
    auto details = OpenWindow<FriendDetailsWindow>::open();
    auto login = OpenWindow<LoginWindow>::open();
    ASSERT_TRUE(main && details && login);
    MainWindow& m = main->form();
    struct Case {
        Control& control;
        const char* value; // UTF-8, set on a label first; null to leave it
        std::string spoken;
    } cases[] = {
        {m.透明标签_现金, "3万3664", "现金 3万3664"},
        {m.透明标签_Voxa号码, "100001", "Voxa 100001"},
        {m.透明标签_距上一位还差, "1万5358", "距上一位还差 1万5358"},
        {m.透明标签_赞了, "12金", "已为您赞了 12金"},
        {m.标签_好友总数, "21", "一共有 21 位好友"},
        {m.标签_扫描数, "5", "当前搜索到第 5 位好友"},
        {m.标签_发现的总数, "33", "已经发现 33 辆汽车可以举报"},
        {m.编辑框_工作时间, nullptr, "工作时间"},
        {m.编辑框1, nullptr, "自动贴条 分钟"},
        {m.超级列表框_好友列表, nullptr, "好友列表"},
        {m.超级列表框_我的汽车, nullptr, "我的汽车信息"},
        {m.按钮4, nullptr, "自动停车"},
        {m.标签2, nullptr, "现金："},
        {details->form().透明标签_汽车总价, "43万0000", "汽车总价 43万0000"},
        {login->form().编辑框Voxa密码, nullptr, "Voxa密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(localToUtf8(c.control.name()));
        if (c.value)
            static_cast<Label&>(c.control).setText(utf8ToLocal(c.value));
        EXPECT_EQ(spokenName(c.control), c.spoken);
    }
}

} // namespace
