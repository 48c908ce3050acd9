#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "runtime/edit_box.h"
#include "runtime/window.h"
#include "tests/runtime/layouts.h"
#include "tests/support/qt_application.h"

namespace {

// The ticket note and the message text: 50 bytes, one line and several.
class EditBoxLimitTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ensureQtApplication();
        ControlLayout note = controlOf(ControlKind::EditBox, "编辑框3", 1, 14, 64, 272, 60);
        note.maxLength = 50;
        note.multiline = GetParam();
        window = std::make_unique<Window>(windowOf("设置", {note}));
        box = &window->control<EditBox>(utf8ToLocal("编辑框3"));
        window->show();
        box->focusEnd();
    }

    // Typed as the player types: key by key into the focused box (as an input
    // method would deliver Chinese characters).
    void type(const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box->widget(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box->widget(), &release);
        }
    }

    std::unique_ptr<Window> window;
    EditBox* box = nullptr;
};

TEST_P(EditBoxLimitTest, RefusesTheByteBeyondTheLimit) {
    type(QString(50, QLatin1Char('a')));
    EXPECT_EQ(box->text().size(), 50u);
    type(QStringLiteral("b"));
    EXPECT_EQ(box->text(), std::string(50, 'a'));
}

TEST_P(EditBoxLimitTest, CountsAChineseCharacterAsTwoBytes) {
    type(QString(25, QChar(0x8F66))); // 车
    EXPECT_EQ(box->text().size(), 50u);
    box->setText("");
    box->focusEnd();
    type(QString(49, QLatin1Char('a')));
    type(QString::fromUtf8("车"));
    EXPECT_EQ(box->text(), std::string(49, 'a'));
    type(QStringLiteral("a"));
    EXPECT_EQ(box->text().size(), 50u);
}

TEST_P(EditBoxLimitTest, ProgramTextIsCutAtTheLastWholeCharacter) {
    box->setText(std::string(49, 'x') + utf8ToLocal("车车"));
    EXPECT_EQ(box->text(), std::string(49, 'x'));
    box->setText(utf8ToLocal("车") + std::string(60, 'y'));
    EXPECT_EQ(box->text(), utf8ToLocal("车") + std::string(48, 'y'));
}

TEST_P(EditBoxLimitTest, ReportsEachChange) {
    std::vector<std::string> seen;
    box->onChanged([&](const EventArgs&) { seen.push_back(box->text()); });
    type(QStringLiteral("ab"));
    box->setText("xyz");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "xyz"}));
}

INSTANTIATE_TEST_SUITE_P(OneAndSeveralLines, EditBoxLimitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Lines" : "Line"; });

TEST(EditBoxTest, MaskedBoxHidesItsTextButKeepsIt) {
    ensureQtApplication();
    ControlLayout password = controlOf(ControlKind::EditBox, "编辑框Voxa密码", 1);
    password.masked = true;
    Window window(windowOf("登陆", {password}));
    EditBox& box = window.control<EditBox>(utf8ToLocal("编辑框Voxa密码"));
    box.setText("secret");
    auto* line = qobject_cast<QLineEdit*>(box.widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box.text(), "secret");
}

} // namespace
