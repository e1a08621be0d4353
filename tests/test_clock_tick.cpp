// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The tick: what it reads from the clock and what it derives from it.
#include "Fixture.h"

#include <string>

namespace {

// One row per wall-clock time: h, m and s go in on the 24-hour clock, and the other fields are
// what a single tick must derive from them. hour12 runs from 0 to 11, so noon and midnight are
// both 0, and hourIdx runs from 0 to 59.
struct TimeCase {
    int h, m, s;
    const char* caption;
    int hour12;
    int hourIdx;
};

class TickTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TickTimes, CaptionTwelveHourValueAndHourIndex) {
    const TimeCase& c = GetParam();
    ClockFixture f;
    f.StartAt(2001, 9, 15, c.h, c.m, c.s);
    f.env.Tick();
    EXPECT_EQ(f.f1().Caption(), c.caption);
    EXPECT_EQ(f.m().NowHour, c.h);
    EXPECT_EQ(f.m().NowHour12, c.hour12);
    EXPECT_EQ(f.f1().HourIdx, c.hourIdx);
}

// The hour index is five steps per hour plus one for each full twelve minutes: 15:20 gives 3 * 5 +
// 20 / 12 = 16, and 23:59 gives 11 * 5 + 4 = 59. The rows at minutes 11 and 12 sit on either side
// of a step, and those at 0 and 12 o'clock pin the wrap to 0.
INSTANTIATE_TEST_SUITE_P(
    Clock, TickTimes,
    ::testing::Values(TimeCase{0, 0, 0, "0:00:00", 0, 0}, TimeCase{9, 5, 3, "9:05:03", 9, 45},
                      TimeCase{12, 0, 0, "12:00:00", 0, 0}, TimeCase{23, 59, 59, "23:59:59", 11, 59},
                      TimeCase{0, 11, 0, "0:11:00", 0, 0}, TimeCase{12, 11, 0, "12:11:00", 0, 0},
                      TimeCase{12, 12, 0, "12:12:00", 0, 1}, TimeCase{3, 0, 0, "3:00:00", 3, 15},
                      TimeCase{15, 11, 0, "15:11:00", 3, 15}, TimeCase{3, 48, 0, "3:48:00", 3, 19},
                      TimeCase{15, 59, 0, "15:59:00", 3, 19}, TimeCase{11, 59, 0, "11:59:00", 11, 59},
                      TimeCase{13, 0, 0, "13:00:00", 1, 5}, TimeCase{15, 20, 0, "15:20:00", 3, 16},
                      TimeCase{10, 9, 10, "10:09:10", 10, 50}));

TEST(Tick, CaptionIsTheTitleUntilTheFirstTickThenFollowsEveryTick) {
    ClockFixture f;
    // Starting at 58.900 s leaves 100 ms before the second changes, so the first tick must still
    // show 58, and the two runs of a second then carry the caption over the minute.
    f.StartAt(2001, 9, 15, 7, 0, 58, 900);
    EXPECT_EQ(f.f1().Caption(), "Velmo");
    EXPECT_EQ(f.m().NowYear, 0);
    EXPECT_EQ(f.m().NowWeekday, "");
    f.Tick();
    EXPECT_EQ(f.f1().Caption(), "7:00:58");
    f.RunFor(1000);
    EXPECT_EQ(f.f1().Caption(), "7:00:59");
    f.RunFor(1000);
    EXPECT_EQ(f.f1().Caption(), "7:01:00");
}

TEST(Tick, DateAndWeekday) {
    // Seven consecutive days, 15 to 21 September, cover each weekday once. The last row checks
    // that 2100 is not counted as a leap year, which would shift its final weekday by one.
    struct {
        int y, mo, d;
        const char* kanji;
    } cases[] = {{2001, 9, 16, "日"}, {2001, 9, 17, "月"}, {2001, 9, 18, "火"}, {2001, 9, 19, "水"},
                 {2001, 9, 20, "木"}, {2001, 9, 21, "金"}, {2001, 9, 15, "土"}, {2100, 12, 31, "金"}};
    for (const auto& c : cases) {
        ClockFixture f;
        f.StartAt(c.y, c.mo, c.d, 8, 30, 0);
        f.Tick();
        EXPECT_EQ(f.m().NowYear, c.y);
        EXPECT_EQ(f.m().NowMonth, c.mo);
        EXPECT_EQ(f.m().NowDay, c.d);
        EXPECT_EQ(f.m().NowWeekday, c.kanji) << c.y << "-" << c.mo << "-" << c.d;
    }
}

// A clock that moves on by 30 ms every time it is read: a tick that read the time and the
// date separately would see two different instants.
class CreepingClock : public platform::TestPlatform {
  public:
    platform::LocalTime Now() override {
        // The time is taken before the advance, so the first reading is exactly the time that was
        // set and only later readings drift.
        platform::LocalTime t = TestPlatform::Now();
        Advance(30);
        ++readings;
        return t;
    }
    int readings = 0;
};

TEST(Tick, ReadsTheClockOnceSoMidnightNeverPairsTheOldTimeWithTheNewDate) {
    CreepingClock env;
    env.SetTime(2026, 12, 31, 23, 59, 59, 980);
    Program p(env);
    p.Start();
    // Starting the program may read the clock and so move it on, hence the time is set again. From
    // 59.980 s, a second reading in the tick would come 30 ms later, at 0:00:00.010 on 1 January
    // 2027.
    env.SetTime(2026, 12, 31, 23, 59, 59, 980);
    // Only the difference counts, as readings made during the start are not the tick's.
    const int before = env.readings;
    env.Tick();
    EXPECT_EQ(env.readings - before, 1);
    EXPECT_EQ(p.ClockWindow().Caption(), "23:59:59");
    EXPECT_EQ(p.State().NowDay, 31);
    EXPECT_EQ(p.State().NowMonth, 12);
    EXPECT_EQ(p.State().NowYear, 2026);
}

TEST(Startup, RecordsTheStartTimeAsTheHandsLastDrawn) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 22, 37, 41, 100);
    EXPECT_EQ(f.m().OldSecond, 41);
    EXPECT_EQ(f.m().OldMinute, 37);
    EXPECT_EQ(f.m().OldHour12, 10);
    // 22:37 is hour 10 on the twelve-hour dial, so the index is 10 * 5 + 37 / 12 = 53.
    EXPECT_EQ(f.f1().OldHourIdx, 53);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(f.m().AL_Flag[i], 0);
    // A first tick within the same second moves no recorded hand position.
    f.Tick();
    EXPECT_EQ(f.m().OldSecond, 41);
    EXPECT_EQ(f.m().OldMinute, 37);
    EXPECT_EQ(f.f1().OldHourIdx, 53);
}

TEST(Startup, TimerTicksEveryFiftyMilliseconds) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 12, 0, 0);
    ASSERT_NE(f.f1().Timer1, nullptr);
    EXPECT_EQ(f.f1().Timer1->Interval(), 50);
    EXPECT_TRUE(f.f1().Timer1->Enabled());
}

TEST(Tick, GoesOnWhileTheClockIsHidden) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 12, 0, 0);
    // The clock is hidden before any tick has run, so the caption below can only come from ticks
    // made while hidden.
    f.f1().Hide();
    f.RunFor(2000);
    EXPECT_EQ(f.f1().Caption(), "12:00:02");
}

} // namespace
