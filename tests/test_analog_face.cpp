// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The analog face: hand geometry, the tick's drawing and erasing, the edge ring, the switch.
#include "DialProbe.h"
#include "Fixture.h"

#include "platform/WinApi.h"
#include "platform/draw/Lines.h"

#include <QImage>

#include <cmath>

using namespace platform;

namespace {

constexpr int Ox = 3, Oy = 22;

struct Analog : ::testing::Test {
    ClockFixture f;
    Canvas& dial() { return f.f1().AnClock->Surface(); }
};

TEST_F(Analog, HandPoints) {
    f.StartAt(2001, 9, 15, 12, 0, 0);
    const Form1& w = f.f1();
    struct {
        int row;
        double div, x, y;
    } cases[] = {
        {0, 1.2, 49, 24},
        {0, 1.0, 49, 19},
        {0, 1.4, 49, 27.5714},
        {15, 1.4, 70.4286, 49},
        {32, 1.4, 44.7143, 70.4286},
        {7, 1.2, 64.8333, 31.5},
        {7, 1.4, 62.5714, 34},
        {30, 1.0, 49, 80},
        {45, 1.2, 24, 49},
    };
    for (const auto& c : cases) {
        const Form1::HandPt p = w.HandPoint(c.row, c.div);
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.row << " / " << c.div;
        EXPECT_NEAR(p.y, c.y, 1e-4) << c.row << " / " << c.div;
    }
    // The shortened points are handed on unrounded, in single precision.
    const Form1::HandPt h = w.HandPoint(7, 1.4);
    EXPECT_EQ(h.x, float(49 + 19 / 1.4));
}

TEST_F(Analog, TwelveHoursOfTicksLeaveOnlyTheCurrentHands) {
    f.StartAt(2001, 9, 15, 5, 58, 30, 20);
    // Every second change is crossed, with a few ticks inside each second and some seconds
    // that the timer skips, as a busy machine would.
    for (long long t = 0; t < 12LL * 3600 * 1000; t += 1000) {
        f.env.Step(t % 7000 == 3000 ? 2000 : 1000);
        if (t % 60000 == 0) f.env.Step(0);
    }
    // A last tick within the same second draws the three hands in their plain order.
    f.env.Step(10);
    const Form1& w = f.f1();
    EXPECT_EQ(DifferingPixels(dial().Image(), ExpectedDial(w, f.m().NowSecond, f.m().NowMinute, w.HourIdx)),
              0);
}

// The first tick of a second draws the frame that stays up while the ticks after it are left
// out: it must be the frame those ticks would draw. Every second of twelve hours, every minute
// and hour change among them; the program here draws every tick in full, so its last tick of
// each second shows what the frame must be.
TEST_F(Analog, EachSecondsFirstFrameIsItsLastFrame) {
    f.StartAt(2001, 9, 15, 11, 59, 58, 500);
    Form1& w = f.f1();
    w.SkipUnchangedDrawing = false;
    f.env.Step(400); // 11:59:58.900
    for (int i = 0; i < 12 * 3600 + 2; ++i) {
        f.env.Step(101); // a millisecond into the new second
        const QImage first = dial().Image().copy();
        const std::string shown = w.Caption();
        if (f.m().NowSecond == 0) {
            // At a minute change, also against the dial drawn independently.
            ASSERT_EQ(DifferingPixels(first, ExpectedDial(w, 0, f.m().NowMinute, w.HourIdx)), 0) << shown;
        }
        f.env.Step(500);
        f.env.Step(399); // 900 ms into the second
        ASSERT_EQ(w.Caption(), shown);
        ASSERT_TRUE(first == dial().Image()) << "the first frame of " << shown << " differs from its last";
    }
    EXPECT_EQ(w.Caption(), "0:00:00");
}

TEST_F(Analog, FirstHandsShowTheStartTime) {
    f.StartAt(2001, 9, 15, 15, 0, 7);
    // Start-up draws the three hands on the untouched dial, no sweep.
    const Form1& w = f.f1();
    const Form1::HandPt s = w.HandPoint(7, 1.2), h = w.HandPoint(15, 1.4);
    EXPECT_EQ(dial().Point(PixelOf(s.x), PixelOf(s.y)), vbRed);
    EXPECT_EQ(dial().Point(PixelOf(h.x), PixelOf(h.y)), vbBlack);
    EXPECT_EQ(dial().Point(49, 19), vbBlack);
    // The next tick in the same second draws the same picture, now over a swept dial.
    f.env.Step(10);
    EXPECT_EQ(DifferingPixels(dial().Image(), ExpectedDial(w, 7, 0, 15)), 0);
}

TEST_F(Analog, TheTickIntoElevenErasesTheOldHands) {
    f.StartAt(2001, 9, 15, 9, 59, 58);
    for (int i = 0; i < 3601; ++i)
        f.env.Step(1000); // to 10:59:59
    ASSERT_EQ(f.f1().Caption(), "10:59:59");
    EXPECT_EQ(f.m().OldSecond, 59);
    EXPECT_EQ(f.m().OldMinute, 59);
    EXPECT_EQ(f.f1().OldHourIdx, 50); // recorded in the first second change of 10:00
    EXPECT_EQ(f.f1().HourIdx, 54);
    f.env.Step(1000);
    ASSERT_EQ(f.f1().Caption(), "11:00:00");
    EXPECT_EQ(f.m().OldSecond, 0);
    EXPECT_EQ(f.m().OldMinute, 0);
    EXPECT_EQ(f.f1().OldHourIdx, 55);
    EXPECT_EQ(DifferingPixels(dial().Image(), ExpectedDial(f.f1(), 0, 0, 55)), 0);
}

TEST_F(Analog, DoubleClicksCycleTheRingThroughSixColours) {
    f.StartAt(2001, 9, 15, 12, 0, 0);
    Form1& w = f.f1();
    const Color ring47 = RGB(154, 154, 154);
    EXPECT_EQ(dial().Point(49, 2), ring47); // the picture's own ring until the first double-click
    const Color order[] = {RGB(0, 0, 255),   RGB(255, 0, 0),     RGB(255, 255, 0), RGB(160, 50, 160),
                           RGB(255, 0, 255), RGB(192, 192, 192), RGB(0, 0, 255)};
    QImage before = dial().Image().copy();
    for (Color want : order) {
        w.AnClock->OnDblClick();
        EXPECT_EQ(w.AnEdgeColor, want);
        // The whole ring of radius 47 takes the colour, and nothing else changes.
        QImage expected = before.copy();
        Canvas probe(100, 100, vbWhite);
        probe.SetPicture(before);
        probe.Circle(49, 49, 47, want);
        EXPECT_EQ(DifferingPixels(dial().Image(), probe.Image()), 0);
        EXPECT_EQ(dial().Point(49, 2), want);
        EXPECT_EQ(dial().Point(96, 49), want);
        EXPECT_EQ(dial().Point(49, 1), RGB(192, 192, 192)); // ring 48 untouched
        EXPECT_EQ(dial().Point(49, 3), RGB(109, 109, 109)); // ring 46 untouched
        EXPECT_EQ(dial().ForeColor, vbBlack);
        before = dial().Image().copy();
    }
    // The ring stays through the ticks: the sweep never reaches it.
    f.RunFor(3000);
    EXPECT_EQ(dial().Point(49, 2), RGB(0, 0, 255));
}

TEST_F(Analog, DoubleClickInDigitalModeChangesNothing) {
    f.StartAt(2001, 9, 15, 12, 0, 0);
    Form1& w = f.f1();
    w.mnuDigi_Click();
    const QImage before = dial().Image().copy();
    w.AnClock->OnDblClick();
    EXPECT_EQ(w.AnEdgeColor, RGB(192, 192, 192));
    EXPECT_EQ(DifferingPixels(dial().Image(), before), 0);
}

TEST_F(Analog, SwitchingBackToAnalog) {
    f.StartAt(2001, 9, 15, 12, 0, 0);
    Form1& w = f.f1();
    w.AnClock->OnDblClick(); // blue ring
    f.RunFor(1000);
    w.mnuDigi_Click();
    f.RunFor(1000);
    w.MS_Move(0, 0, 0);
    w.MS_Move(vbLeftButton, -200, 100);
    w.mnuAn_Click();
    ExpectFaceInTheCorner(w, 1, 1800);
    EXPECT_TRUE(w.WindowRegion() == CreateEllipticRgn(Ox + 1, Oy + 1, Ox + 101, Oy + 100));
    // No hands until the next tick: within the sweep's reach the dial is white.
    for (int y = 18; y <= 81; ++y)
        for (int x = 18; x <= 81; ++x)
            if (std::hypot(x - 49, y - 49) <= 31.2) {
                ASSERT_EQ(dial().Point(x, y), vbWhite) << x << "," << y;
            }
    EXPECT_EQ(dial().Point(49, 2), RGB(0, 0, 255)); // the ring keeps its colour
    // The hands are back with the next tick; compared after a tick within the same second,
    // when the sequence draws them in their plain order.
    f.Tick();
    f.env.Step(1);
    EXPECT_EQ(DifferingPixels(dial().Image(),
                              ExpectedDial(w, f.m().NowSecond, f.m().NowMinute, w.HourIdx, RGB(0, 0, 255))),
              0);
    // Choosing it again while shown runs every step again.
    w.MS_Move(vbLeftButton, -100, 0);
    w.mnuAn_Click();
    EXPECT_DOUBLE_EQ(w.Left(), 1920 * 15 - 1800);
    EXPECT_EQ(dial().Point(49, 19), vbWhite);
}

} // namespace
