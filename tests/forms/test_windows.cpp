#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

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

} // namespace
