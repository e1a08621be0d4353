// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Long use leaves nothing behind: face switches and openings and closings of the other two
// windows return the program to the windows, regions, images, timers and heap it started with.
#include "Census.h"
#include "Fixture.h"

#include "alarm/Form2.h"
#include "calendar/Form3.h"

#include <QCoreApplication>

using namespace platform;

namespace {

struct Soak : ::testing::Test {
    ClockFixture f;
    void SetUp() override {
        f.StartAt(2001, 9, 15, 10, 0, 0);
        f.Tick();
    }
    // One round of everything: both face switches, the calendar and the alarm window opened
    // from the menu and closed again the way a user closes them.
    void Round() {
        Form1& w = f.f1();
        w.mnuDigi_Click();
        f.Tick();
        w.mnuAn_Click();
        f.Tick();
        w.mnuCal_Click();
        f.Tick();
        ASSERT_NE(f.program->CalendarWindow(), nullptr);
        f.program->CalendarWindow()->Form_QueryClose();
        w.mnuTimer_Click();
        f.Tick();
        ASSERT_NE(f.program->AlarmWindow(), nullptr);
        f.program->AlarmWindow()->Form_QueryClose();
        QCoreApplication::processEvents();
    }
};

TEST_F(Soak, AThousandRoundsLeaveNothingBehind) {
    for (int i = 0; i < 10; ++i)
        Round(); // let every cache fill once
    const Census before = CountLive(f.env);
    const std::size_t heapBefore = HeapInUse();
    for (int i = 0; i < 1000; ++i) {
        Round();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(CountLive(f.env), before);
    const std::size_t heapAfter = HeapInUse();
    // The toolkit's font and glyph caches settle some tens of kilobytes higher over time (more
    // so on a loaded machine, where their clean-up timers fall differently); a leak of a
    // quarter of a kilobyte a round, far less than one lost window, would show as 256 KB here.
    EXPECT_LT(heapAfter, heapBefore + 256 * 1024) << "heap grew from " << heapBefore << " to " << heapAfter;
    EXPECT_TRUE(f.f1().Visible());
    EXPECT_EQ(f.program->AlarmWindow(), nullptr);
    EXPECT_EQ(f.program->CalendarWindow(), nullptr);
}

} // namespace
