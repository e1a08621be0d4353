// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Ticks on the second: each tick arms the next one a millisecond after the next 50 ms step of
// the wall clock, so that a tick falls just after each second boundary, and falls there again
// right after the clock jumps or a tick comes late. Tested with the test platform's clock and
// its hand-fired timers: the instant a tick comes is the clock's time when the test fires it.
#include "Fixture.h"
#include "platform/MessageBoxes.h"
#include "platform/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr long long MsNs = 1'000'000;

// A bare 50 ms timer on the test platform, its clock at 12:00:00 plus `ms`.
struct BareTimer {
    TestPlatform env;
    Timer timer{env};
    int ticks = 0;
    explicit BareTimer(long long ms) {
        env.SetTime(2001, 9, 15, 12, 0, 0);
        env.Advance(ms);
        timer.OnTimer = [this] { ++ticks; };
    }
    // Milliseconds after the whole second of the clock's time.
    int Ms() { return env.Now().millisecond; }
};

// Where the next tick is armed, by the instant the tick (or the start) comes.
TEST(TickPhase, TheNextTickIsArmedAMillisecondAfterTheNextStep) {
    struct {
        const char* what;
        long long at; // the clock when the tick comes: ms after 12:00:00
        int delayMs;
    } cases[] = {
        {"on its place, a ms after a step", 1, 50},
        {"mid-period", 20, 31},
        {"on a boundary: it read the new step's time", 0, 51},
        {"on a second boundary", 1000, 51},
        {"just before a second boundary", 999, 2},
        {"a ms late", 2, 49},
        {"late by most of a period (a loop held up)", 49, 2},
        {"late by a whole period", 51, 50},
        {"after the clock was set 437 ms forward (armed at .001)", 1 + 50 + 437, 13},
        {"after the clock was set 1.02 s back (armed at 5.001)", 5001 + 50 - 1020, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BareTimer t(0);
        t.timer.SetInterval(50);
        t.env.Advance(c.at); // the clock at the instant the tick comes
        t.env.Tick();
        EXPECT_EQ(t.ticks, 1);
        EXPECT_EQ(t.env.ArmedDelayMs(t.timer), c.delayMs);
        // Where it lands: a millisecond after a step.
        t.env.Advance(c.delayMs);
        EXPECT_EQ(t.Ms() % 50, 1) << "lands at ." << t.Ms();
    }
    // The same rule to the nanosecond: rounded to whole milliseconds, a tick never lands before
    // its boundary, nor more than a millisecond and a half after it.
    for (const long long sec : {1'700'000'000LL * 1000 * MsNs, -3600LL * 1000 * MsNs}) // before 1970 too
        for (long long since :
             {0LL, 300'000LL, 999'999LL, 1'000'000LL, 1'499'999LL, 48'600'000LL, 49'700'000LL}) {
            const int d = Timer::DelayToNextTickMs(sec + since, 50);
            const long long landed = (since + d * MsNs) % (50 * MsNs);
            EXPECT_GE(landed, MsNs / 2) << sec << " + " << since;
            EXPECT_LE(landed, 3 * MsNs / 2) << sec << " + " << since;
        }
}

// Started anywhere in a period, the first tick comes at the next step; stopped, nothing is
// armed; enabled again, the step is found from the clock again.
TEST(TickPhase, StartStopAndStartAgain) {
    struct {
        long long at;
        int delayMs;
    } starts[] = {{26, 25}, {0, 51}, {49, 2}, {1, 50}, {737, 14}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.at);
        BareTimer t(s.at);
        EXPECT_EQ(t.env.ArmedDelayMs(t.timer), -1) << "armed before it has an interval";
        t.timer.SetInterval(50);
        EXPECT_EQ(t.env.ArmedDelayMs(t.timer), s.delayMs);
        t.timer.SetEnabled(false);
        EXPECT_EQ(t.env.ArmedDelayMs(t.timer), -1);
        t.env.Tick();
        EXPECT_EQ(t.ticks, 0) << "a stopped timer ticked";
        t.env.Advance(20);
        t.timer.SetEnabled(true);
        t.env.StepToNextTick(t.timer);
        EXPECT_EQ(t.ticks, 1);
        EXPECT_EQ(t.Ms() % 50, 1);
    }
}

// The clock's window: each new second reaches the caption on the tick a millisecond after the
// second's boundary, from the start on, and again right after the clock is set forward or
// back and after a tick that came late; each disturbance costs one tick off the steps.
TEST(TickPhase, EachNewSecondShowsAMillisecondAfterItsBoundary) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 12, 0, 0, 26);
    const Timer& timer = *f.f1().Timer1;
    // Extra milliseconds on the wall clock before some ticks: a jump or a held-up loop.
    const std::vector<std::pair<int, long long>> disturbances = {
        {40, 437}, {80, -1020}, {120, 31}, {160, 3010}};
    std::string caption = "12:00:00"; // the first tick shows the start's second
    int offSteps = 0, newSeconds = 0;
    std::size_t next = 0;
    for (int tick = 1; tick <= 200; ++tick) {
        long long extra = 0;
        if (next < disturbances.size() && disturbances[next].first == tick)
            extra = disturbances[next++].second;
        const int d = f.env.ArmedDelayMs(timer);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 51) << "a tick armed more than a period ahead";
        f.env.Advance(d + extra);
        f.env.Tick();
        const int ms = f.env.Now().millisecond;
        const bool changed = f.f1().Caption() != caption;
        caption = f.f1().Caption();
        if (ms % 50 != 1) {
            // The tick a disturbance moved: the next one is on the steps again.
            ++offSteps;
            EXPECT_NE(extra, 0) << "tick " << tick << " off the steps at ." << ms;
        } else if (changed) {
            ++newSeconds;
            EXPECT_EQ(ms, 1) << "the new second " << caption << " showed at ." << ms;
        }
    }
    EXPECT_EQ(offSteps, 4);
    EXPECT_GE(newSeconds, 8);
    EXPECT_EQ(f.f1().Timer1->Interval(), 50);
}

// A clock that stands still (a frozen fake clock) keeps the cadence: the same delay at every
// tick, never a burst of ticks.
TEST(TickPhase, AFrozenClockKeepsTheCadence) {
    for (long long at : {0LL, 30LL, 1LL}) {
        SCOPED_TRACE(at);
        BareTimer t(at);
        t.timer.SetInterval(50);
        const int first = t.env.ArmedDelayMs(t.timer);
        for (int i = 0; i < 5; ++i) {
            t.env.Tick();
            EXPECT_EQ(t.env.ArmedDelayMs(t.timer), first);
        }
        EXPECT_EQ(t.ticks, 5);
    }
}

// A box opened inside a tick: the next tick was armed before the handler ran, so ticks come
// inside the box's loop and stay on the steps; after a jump inside it too.
TEST(TickPhase, InsideABoxOpenedByTheTickTheTicksGoOnOnTheSteps) {
    BareTimer t(26);
    std::vector<int> inside;
    bool opened = false;
    t.timer.OnTimer = [&] {
        ++t.ticks;
        if (t.ticks == 3 && !opened) {
            opened = true;
            t.env.MsgBox("box", MB_OK, "Velmo", {});
        } else if (BoxesOpen() > 0) {
            inside.push_back(t.Ms());
        }
    };
    t.env.whileOpen = [&](const MessageBoxRecord&) {
        for (int i = 0; i < 6; ++i) {
            if (i == 2) t.env.Advance(437); // the clock set forward while the box is open
            t.env.StepToNextTick(t.timer);
        }
    };
    t.timer.SetInterval(50);
    for (int i = 0; i < 3; ++i)
        t.env.StepToNextTick(t.timer);
    ASSERT_TRUE(opened);
    EXPECT_EQ(inside, (std::vector<int>{201, 251, 738, 751, 801, 851}));
    t.env.StepToNextTick(t.timer);
    EXPECT_EQ(t.Ms(), 901);
}

} // namespace
