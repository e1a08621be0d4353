// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The clock when the system clock does unusual things: midnight, the new year, the last day
// of 2099, a clock set back or forward, late ticks.
#include "DialProbe.h"
#include "Fixture.h"

namespace {

// Puts the clock through awkward moments and checks that caption, date and dial are right at the
// next tick. Each run builds a ClockFixture, sets a start time, moves the simulated time on and
// reads the state back. The dial is compared pixel by pixel with ExpectedDial, drawn from the
// second, minute and hour index the clock then holds, so a hand left in an old place counts as a
// difference.
struct Crossing {
    int y, mo, d, h, mi, s;
    const char* captionAfter;
    int yearAfter, monthAfter, dayAfter;
    const char* weekdayAfter;
};

class Crossings : public ::testing::TestWithParam<Crossing> {};

TEST_P(Crossings, TheTickAfterShowsTheNewDayOnBothFaces) {
    const Crossing& c = GetParam();
    for (bool digital : {false, true}) {
        ClockFixture f;
        // Starting at 950 ms puts the boundary between the two ticks below.
        f.StartAt(c.y, c.mo, c.d, c.h, c.mi, c.s, 950);
        if (digital) f.f1().mnuDigi_Click();
        f.Tick(); // 23:59:59 and a bit
        f.Tick(); // the new day
        EXPECT_EQ(f.f1().Caption(), c.captionAfter);
        EXPECT_EQ(f.m().NowYear, c.yearAfter);
        EXPECT_EQ(f.m().NowMonth, c.monthAfter);
        EXPECT_EQ(f.m().NowDay, c.dayAfter);
        EXPECT_EQ(f.m().NowWeekday, c.weekdayAfter);
        if (!digital) {
            // One more tick, 1 ms later and within the same second, leaves the dial with nothing
            // but the hands of the new time.
            f.env.Step(1);
            EXPECT_EQ(DifferingPixels(f.f1().AnClock->Surface().Image(),
                                      ExpectedDial(f.f1(), f.m().NowSecond, f.m().NowMinute, f.f1().HourIdx)),
                      0);
        }
    }
}

// The third row needs the leap day of 2028. The last crosses noon, where the hour goes from 11 to
// 12 and the date must not change.
INSTANTIATE_TEST_SUITE_P(Clock, Crossings,
                         ::testing::Values(Crossing{2026, 12, 31, 23, 59, 59, "0:00:00", 2027, 1, 1, "金"},
                                           Crossing{2099, 12, 31, 23, 59, 59, "0:00:00", 2100, 1, 1, "金"},
                                           Crossing{2028, 2, 28, 23, 59, 59, "0:00:00", 2028, 2, 29, "火"},
                                           Crossing{2001, 9, 15, 11, 59, 59, "12:00:00", 2001, 9, 15, "土"}));

TEST(ClockChanges, FacesAreRightAtTheNextTickAfterTheClockJumps) {
    // Each jump is counted from 10:29:40, the time after the ten seconds run below. Going back 29
    // minutes 12 seconds gives 10:00:28. A whole day forward leaves the caption as it was, and the
    // extra 300 ms in the last row stay within the same second.
    struct Jump {
        long long ms;
        const char* caption;
    } jumps[] = {{-3600 * 1000LL, "9:29:40"},
                 {24 * 3600 * 1000LL, "10:29:40"},
                 {-(29 * 60 + 12) * 1000LL, "10:00:28"},
                 {7 * 60 * 1000LL + 300, "10:36:40"}};
    for (const Jump& j : jumps) {
        for (bool digital : {false, true}) {
            ClockFixture f;
            f.StartAt(2001, 9, 15, 10, 29, 30);
            if (digital) f.f1().mnuDigi_Click();
            f.RunFor(10000);
            // Advance moves the time without ticking, so the next tick meets the whole jump at
            // once.
            f.env.Advance(j.ms);
            f.Tick();
            EXPECT_EQ(f.f1().Caption(), j.caption);
            if (digital) continue;
            // A tick in the same second leaves the plain picture of the new time.
            f.env.Step(1);
            EXPECT_EQ(DifferingPixels(f.f1().AnClock->Surface().Image(),
                                      ExpectedDial(f.f1(), f.m().NowSecond, f.m().NowMinute, f.f1().HourIdx)),
                      0)
                << j.caption;
        }
    }
}

TEST(ClockChanges, LateTicksSkipSecondsWithoutStrayHands) {
    ClockFixture f;
    // One round of the gaps is 5250 ms, and 700 steps make 100 rounds, or 8 minutes 45 seconds.
    // The run thus ends at 9:07:45, with the hour index having moved from 44 to 45 on the way.
    f.StartAt(2001, 9, 15, 8, 59, 0);
    // Ticks arriving 50 ms to 1.9 s apart, as on a loaded or suspended machine.
    const long long gaps[] = {50, 350, 900, 1900, 50, 750, 1250};
    for (int i = 0; i < 700; ++i)
        f.env.Step(gaps[i % 7]);
    f.env.Step(1);
    EXPECT_EQ(DifferingPixels(f.f1().AnClock->Surface().Image(),
                              ExpectedDial(f.f1(), f.m().NowSecond, f.m().NowMinute, f.f1().HourIdx)),
              0);
}

} // namespace
