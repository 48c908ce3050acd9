#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "forms/open_window.h"
#include "image/state.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_runtime.h"
#include "text/encoding.h"
#include "ui/automation.h"

namespace {

class Automation : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        createProgramState();
        owner = OpenWindow<MainWindow>::open();
        ASSERT_TRUE(owner);
    }
    void TearDown() override {
        owner.reset();
        releaseGlobals();
    }
    MainWindow& main() { return owner->form(); }

    ScriptedRuntime runtime;
    std::unique_ptr<OpenWindow<MainWindow>> owner;
};

TEST_F(Automation, CountersAgeOncePerMinuteAcrossTheHour) {
    runtime.setClock({2026, 12, 1, 12, 59, 0});
    programState().lastRefreshMinute = 59;
    ListView& lot = main().超级列表框_我的车场;
    lot.addRow({"200", "a", "1", "", "", "", "", "", "199"});
    lot.addRow({"300", "b", "2", "", "", "", "keep", "", ""});
    main().超级列表框_我的汽车.addRow({"0", "", "3", "", "", "", "", "", "0"});

    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, 8), "199") << "the minute has not changed";

    runtime.advanceMinutes(1); // 59 -> 0
    tickMinute(main());
    tickMinute(main());
    EXPECT_EQ(lot.cellText(0, 8), "200");
    EXPECT_EQ(localToUtf8(lot.cellText(0, 6)), "03小时20分钟");
    EXPECT_EQ(lot.cellText(1, 8), "") << "a row without a counter never ages";
    EXPECT_EQ(lot.cellText(1, 6), "keep");
    EXPECT_EQ(main().超级列表框_我的汽车.cellText(0, 8), "1");
    EXPECT_EQ(programState().lastRefreshMinute, 0);
}

} // namespace
