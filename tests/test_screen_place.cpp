// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// "The screen" is the primary screen with its place in the virtual desktop: the clock's corner,
// the alarm window's centre and the calendar's right edge are those of the primary monitor,
// wherever it lies among others. The calendar's top is the window system's choice.
#include "AlarmFixture.h"

#include "calendar/Form3.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

using namespace platform;

namespace {

struct Screen {
    const char* what;
    int left, top, width, height;
};

const Screen Screens[] = {
    {"a single screen at (0, 0)", 0, 0, 1920, 1080},
    {"the primary monitor right of another", 1920, 0, 1280, 1024},
    {"the primary monitor left of and below another", -1600, 300, 1600, 900},
};

TEST(ScreenPlace, CornerCentreAndRightEdgeAreThePrimaryScreens) {
    for (const Screen& s : Screens) {
        SCOPED_TRACE(s.what);
        const double l = s.left * 15.0, t = s.top * 15.0, w = s.width * 15.0, h = s.height * 15.0;
        AlarmFixture f;
        f.env.SetScreen(s.left, s.top, s.width, s.height);
        f.StartTicking(2001, 9, 15, 12, 0, 0);
        Form1& clock = f.f1();
        // Start-up ends in the top-right corner of the primary screen.
        EXPECT_DOUBLE_EQ(clock.Left(), l + w - 1800);
        EXPECT_DOUBLE_EQ(clock.Top(), t);

        // The calendar opened from the corner stands against that screen's right edge.
        clock.mnuCal_Click();
        ASSERT_NE(f.program->CalendarWindow(), nullptr);
        EXPECT_DOUBLE_EQ(f.program->CalendarWindow()->Left(), l + w - 3450);
        f.program->CalendarWindow()->Command4->Click();

        // Dragged well inside the screen, the calendar lines up with the clock instead.
        clock.MS_Move(0, 50, 50);
        clock.MS_Move(vbLeftButton, -250, 300); // 300 px left and 250 px down, at 20 twips each
        const double draggedLeft = clock.Left();
        ASSERT_DOUBLE_EQ(draggedLeft, l + w - 1800 - 6000);
        clock.mnuCal_Click();
        EXPECT_DOUBLE_EQ(f.program->CalendarWindow()->Left(), draggedLeft);
        f.program->CalendarWindow()->Command4->Click();

        // セットポジション puts it back in the corner.
        clock.mnuSetPos_Click();
        EXPECT_DOUBLE_EQ(clock.Left(), l + w - 1800);
        EXPECT_DOUBLE_EQ(clock.Top(), t);

        // The alarm window is centred on the primary screen.
        Form2& alarm = f.Open();
        EXPECT_DOUBLE_EQ(alarm.Left(), l + w / 2 - 3465 / 2.0);
        EXPECT_DOUBLE_EQ(alarm.Top(), t + h / 2 - 2295 / 2.0);
    }
}

// The calendar's Load sets its size and left edge only: no position is given to the new native
// window before the window system has placed it, so its top is not a "user specified" place.
TEST(ScreenPlace, TheCalendarsTopIsLeftToTheWindowSystem) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 12, 0, 0);
    f.f1().mnuCal_Click();
    Form3& cal = *f.program->CalendarWindow();
    EXPECT_FALSE(cal.TopChosen());
    EXPECT_FALSE(cal.NativeWindow()->testAttribute(Qt::WA_Moved));
    EXPECT_DOUBLE_EQ(cal.Width(), 3450);
    EXPECT_DOUBLE_EQ(cal.Height(), 3450);
    // Once shown, and the window system has had a moment to put it, the top is where the
    // window was put, and a drag moves from there.
    QElapsedTimer waited;
    waited.start();
    while (!cal.TopChosen() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(cal.TopChosen());
    const double top = cal.Top();
    EXPECT_DOUBLE_EQ(top, 15.0 * cal.NativeWindow()->y());
    cal.MS_Move(0, 100, 100);
    cal.MS_Move(vbLeftButton, 100, 103);
    EXPECT_DOUBLE_EQ(cal.Top(), top + 60);
    // The clock's own windows keep the places they set.
    EXPECT_TRUE(f.f1().TopChosen());
}

} // namespace
