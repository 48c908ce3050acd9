/*
 * Exercises ScriptedRuntime, a runtime that takes the place of runtime() for as long as it lives
 * and records what the program asks of it. Each test creates one on the stack and calls
 * program-side helpers such as askYesNo, showMessage, pauseResponsive or reportFault. It then
 * reads back the recorded message boxes, sounds, modal windows, pump calls, faults or exit state.
 * Scripted input is set up before the calls that consume it: queued answers, text to type into the
 * next modal, and a fixed clock.
 */
#include <chrono>
#include <gtest/gtest.h>

#include <QTimer>

#include "image/faults.h"
#include "runtime/controls.h"
#include "runtime/edit_box.h"
#include "runtime/window.h"
#include "tests/runtime/layouts.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_runtime.h"
#include "text/pacing.h"

namespace {

TEST(ScriptedRuntimeTest, AnswersMessageBoxesFromItsScript) {
    ScriptedRuntime scripted;
    // One queued answer: the first question gets No, and the second finds the script empty and
    // gets the default, Yes.
    scripted.answerNext(MessageAnswer::No);
    EXPECT_FALSE(askYesNo(utf8ToLocal("确定要举报吗？"), utf8ToLocal("提示")));
    EXPECT_TRUE(
        askYesNo(utf8ToLocal("再来一次？"), utf8ToLocal("提示"))); // script empty: the default
    // Once the default is No, a question with no scripted answer is declined.
    scripted.setDefaultYesNoAnswer(MessageAnswer::No);
    EXPECT_FALSE(askYesNo("?", "?"));
    showMessage(utf8ToLocal("停车成功"), utf8ToLocal("提示："));

    // Four boxes are recorded: the three questions and the final message. The message is recorded
    // with OK buttons and an OK answer.
    ASSERT_EQ(scripted.messageBoxes().size(), 4u);
    const auto& last = scripted.messageBoxes().back();
    EXPECT_EQ(last.title, utf8ToLocal("提示："));
    EXPECT_EQ(last.buttons, MessageButtons::Ok);
    EXPECT_EQ(last.answer, MessageAnswer::Ok);
    // Texts are recorded in local encoding, and messageTextsUtf8 converts them back, so the first
    // question compares as UTF-8.
    EXPECT_EQ(scripted.messageTextsUtf8().front(), "确定要举报吗？");
}

TEST(ScriptedRuntimeTest, RestoresThePreviousRuntime) {
    RuntimeServices* before = &runtime();
    // Without a runtime of its own the program still gets answers: a question
    // is declined, nothing waits.
    EXPECT_FALSE(askYesNo(utf8ToLocal("确定要举报吗？"), utf8ToLocal("提示")));
    {
        // Runtimes nest: each one is installed over the one before it, and destroying it puts back
        // the one it replaced, innermost first.
        ScriptedRuntime outer;
        {
            ScriptedRuntime inner;
            EXPECT_EQ(&runtime(), &inner);
        }
        EXPECT_EQ(&runtime(), &outer);
    }
    EXPECT_EQ(&runtime(), before);
}

// The verification-code dialog's flow: its created event starts the sound,
// the typed code closes it once it is 4 bytes long.
TEST(ScriptedRuntimeTest, TypesACodeIntoTheModalDialog) {
    // The window builds real widgets, so a Qt application must exist first.
    ensureQtApplication();
    ScriptedRuntime scripted;
    Window dialog(windowOf("CodePromptDialog", {controlOf(ControlKind::EditBox, "编辑框1", 1)}));
    EditBox& code = dialog.control<EditBox>(utf8ToLocal("编辑框1"));
    std::string stored;
    std::vector<std::string> order;
    dialog.onEvent(0, [&](const EventArgs&) {
        order.push_back("created");
        runtime().playSound("/sound/01.wav", true);
    });
    dialog.onEvent(1, [&](const EventArgs&) { order.push_back("closing"); });
    code.onChanged([&](const EventArgs&) {
        order.push_back("typed");
        if (code.text().size() == 4) {
            stored = code.text();
            runtime().stopSound();
            dialog.close();
        }
    });

    // The text is scripted before showModal, which is where it gets typed. The change handler
    // closes the dialog once the text reaches four bytes, so showModal returns instead of waiting.
    scripted.typeIntoModal("编辑框1", "ab3d");
    runtime().showModal(dialog);
    EXPECT_EQ(stored, "ab3d");
    EXPECT_EQ(order, (std::vector<std::string>{"created", "typed", "closing"}));
    // The sound started in the created event was stopped by the change handler. It is still
    // recorded, once, with loop set as it was requested.
    EXPECT_FALSE(scripted.soundPlaying());
    ASSERT_EQ(scripted.sounds().size(), 1u);
    EXPECT_TRUE(scripted.sounds()[0].loop);
    EXPECT_EQ(scripted.modalWindows(), std::vector<std::string>{"CodePromptDialog"});

    // A hook that leaves the window open still gets it closed.
    scripted.setModalHook([](Window&) {});
    Window other(windowOf("LoginWindow", {}));
    runtime().showModal(other);
    EXPECT_FALSE(other.isOpen());
}

// pauseResponsive has to go through the runtime's message pump, since the Qt timer ticks only
// while the pump runs. The pump count must therefore reach at least three as well.
TEST(ScriptedRuntimeTest, PumpRunsTimersDuringAPause) {
    ensureQtApplication();
    ScriptedRuntime scripted;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // Pauses of 100 ms until the timer has ticked three times: a busy machine
    // may hold the process off for a whole pause, but not for ten seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ticks < 3 && std::chrono::steady_clock::now() < giveUp)
        pauseResponsive(100'000);
    EXPECT_GE(ticks, 3);
    EXPECT_GE(scripted.pumpCalls(), 3);
}

TEST(ScriptedRuntimeTest, ClockMovesAcrossHoursAndDays) {
    ScriptedRuntime scripted;
    // Starting at 23:58:30 on the last day of a year, three minutes carry the minute, hour, day,
    // month and year over to 00:01:30 on 1 January. Going back two minutes then returns to
    // 23:59:30 in the old year.
    scripted.setClock({2026, 12, 31, 23, 58, 30});
    EXPECT_EQ(runtime().now().minute, 58);
    scripted.advanceMinutes(3);
    const LocalDateTime next = runtime().now();
    EXPECT_EQ(next.year, 2027);
    EXPECT_EQ(next.month, 1);
    EXPECT_EQ(next.day, 1);
    EXPECT_EQ(next.hour, 0);
    EXPECT_EQ(next.minute, 1);
    EXPECT_EQ(next.second, 30);
    scripted.advanceMinutes(-2);
    EXPECT_EQ(runtime().now().minute, 59);
    EXPECT_EQ(runtime().now().year, 2026);
}

TEST(ScriptedRuntimeTest, RecordsFaultsReportedAnywhere) {
    ScriptedRuntime scripted;
    reportFault(Fault::IndexBelowOne);
    runtime().reportError(1);
    // Both paths land in the same list, in call order. Fault::IndexBelowOne is recorded as 4, and
    // the number given to reportError is recorded as it is.
    EXPECT_EQ(scripted.faults(), (std::vector<int>{4, 1}));
}

TEST(ScriptedRuntimeTest, ExitRunsRoutinesLatestFirstOnce) {
    ScriptedRuntime scripted;
    std::vector<int> ran;
    scripted.registerAtExit([&] { ran.push_back(1); });
    scripted.registerAtExit([&] { ran.push_back(2); });
    // Exit routines run newest first and only on the first exitProgram. The second call neither
    // runs them again nor replaces the exit code 0.
    scripted.exitProgram(0);
    scripted.exitProgram(5);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_TRUE(scripted.exited());
    EXPECT_EQ(scripted.exitCode(), 0);
}

} // namespace
