#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include "runtime/qt_runtime.h"
#include "runtime/window.h"
#include "tests/runtime/layouts.h"
#include "tests/support/loaded_libraries.h"
#include "tests/support/qt_application.h"
#include "text/pacing.h"

namespace {

class QtRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        services = std::make_unique<QtRuntime>();
    }
    void TearDown() override { services.reset(); }

    std::unique_ptr<QtRuntime> services;
};

// The upper bounds on waiting below are ten times what a quiet machine needs,
// so that a busy one does not fail them; each still tells a bounded wait
// from one that waits for the next event.

TEST_F(QtRuntimeTest, PauseKeepsTimersRunning) {
    EXPECT_EQ(&runtime(), services.get());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    pauseResponsive(300'000);
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 10'000);
    EXPECT_GE(ticks, 5);
}

TEST_F(QtRuntimeTest, PumpWaitsNoLongerThanAsked) {
    QElapsedTimer clock;
    clock.start();
    services->processPendingMessages(0);
    EXPECT_LT(clock.elapsed(), 1000);
    clock.restart();
    services->processPendingMessages(60); // nothing pending: wakes by its own bound
    EXPECT_LT(clock.elapsed(), 5000);
    // A far-away timer must not hold the pump.
    QTimer late;
    late.start(60'000);
    clock.restart();
    services->processPendingMessages(30);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(QtRuntimeTest, MessageBoxAnswersTheButtonPressed) {
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton press; // NoButton: closed with Escape
        MessageAnswer expected;
    };
    for (const Case& c : {Case{MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
                          Case{MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
                          Case{MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
                          Case{MessageButtons::YesNo, QMessageBox::NoButton, MessageAnswer::No}}) {
        QString shownText;
        QTimer::singleShot(10, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            if (c.press == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(
            services->messageBox(utf8ToLocal("停车成功"), utf8ToLocal("提示"), c.buttons, false),
            c.expected);
        EXPECT_EQ(shownText, QString::fromUtf8("停车成功"));
    }
}

TEST_F(QtRuntimeTest, ClosingTheMainWindowEndsTheLoop) {
    Window main(windowOf("主窗口", {}));
    bool created = false;
    main.onEvent(0, [&](const EventArgs&) { created = true; });
    services->loadWindow(main);
    EXPECT_TRUE(created);
    QTimer::singleShot(20, [&] { main.close(); });
    EXPECT_EQ(services->runMessageLoop(), 0);
}

TEST_F(QtRuntimeTest, ExitRunsRoutinesOnceAndEndsEveryLoop) {
    std::vector<int> ran;
    services->registerAtExit([&] { ran.push_back(1); });
    services->registerAtExit([&] { ran.push_back(2); });
    // The login window's "退出" button, pressed while the window is modal.
    Window login(windowOf("LoginWindow", {}));
    QTimer::singleShot(20, [&] { services->exitProgram(3); });
    services->showModal(login);
    EXPECT_FALSE(login.isOpen());
    services->exitProgram(0);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_EQ(services->runMessageLoop(), 3); // returns at once
    Window later(windowOf("CodePromptDialog", {}));
    services->showModal(later); // no new modal loop once ending
    EXPECT_FALSE(later.isOpen());
}

// The multimedia libraries stay out of the start-up: they come with the
// first sound that has a file to play.
TEST_F(QtRuntimeTest, SoundLibrariesLoadWithTheFirstSound) {
    ASSERT_FALSE(libraryLoaded("libQt6Multimedia"));
    services->playSound("/nonexistent/01.wav", false);
    EXPECT_FALSE(libraryLoaded("voxa-sound.so"));

    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    services->playSound((program.parent_path() / "sound" / "01.wav").string(), true);
    EXPECT_TRUE(libraryLoaded("voxa-sound.so"));
    EXPECT_TRUE(libraryLoaded("libQt6Multimedia"));
    services->stopSound();
}

TEST_F(QtRuntimeTest, ClockReadsTheLocalTime) {
    const LocalDateTime now = services->now();
    const QDateTime qt = QDateTime::currentDateTime();
    EXPECT_EQ(now.year, qt.date().year());
    EXPECT_GE(now.minute, 0);
    EXPECT_LT(now.minute, 60);
}

} // namespace
