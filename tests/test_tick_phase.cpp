// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Ticks on the second: the 50 ms timer takes its phase from the wall clock, so that a tick
// falls just after each second boundary, and takes it again when the clock jumps, also while
// a box's loop is open. The arithmetic alone, then the real QTimer on the Qt platform with a
// wall clock the test sets (the system's, shifted; or frozen).
#include "platform/Platform.h"
#include "platform/QtPlatform.h"
#include "platform/TickPhase.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace platform;

namespace {

constexpr long long Ms = 1'000'000;
constexpr long long Sec = 1000 * Ms;

TEST(TickPhase, Arithmetic) {
    const long long base = 1'700'000'000LL * Sec; // a whole second
    struct {
        long long at; // after the second boundary
        long long drift;
        bool onPhase;
        int delayMs;
    } cases[] = {
        {0, -1 * Ms, true, 1},                 // on the boundary: the phase point is 1 ms away
        {1 * Ms, 0, true, 50},                 // on a phase point: the next is a period away
        {1 * Ms + 400'000, 400'000, true, 50}, // 0.4 ms late: the next point rounds to 50 ms
        {4 * Ms, 3 * Ms, true, 47},
        {4 * Ms + 1, 3 * Ms + 1, false, 47},
        {26 * Ms, 25 * Ms, false, 25},  // half a period off: counted as late
        {27 * Ms, -24 * Ms, false, 24}, // more than half: early for the next point
        {50 * Ms, -1 * Ms, true, 1},    // just before the next point
        {51 * Ms, 0, true, 50},
        {999 * Ms, -2 * Ms, true, 2}, // 1 ms before the next second
        {999 * Ms + 700'000, -1'300'000, true, 1},
        {-300'000, -1'300'000, true, 1}, // 0.3 ms before the boundary
        {-40 * Ms, 9 * Ms, false, 41},   // 40 ms before it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(TickPhase::DriftNs(base + c.at, 50), c.drift);
        EXPECT_EQ(TickPhase::OnPhase(base + c.at, 50), c.onPhase);
        EXPECT_EQ(TickPhase::DelayToNextMs(base + c.at, 50), c.delayMs);
        // A tick started with that delay lands within half a millisecond of a phase point.
        const long long landed = base + c.at + c.delayMs * Ms;
        EXPECT_LE(std::abs(TickPhase::DriftNs(landed, 50)), Ms / 2);
    }
    // Before 1970 as after it.
    EXPECT_EQ(TickPhase::DriftNs(-Sec + 2 * Ms, 50), 1 * Ms);
    // Only a period that divides the second has a phase to keep.
    for (int p : {1, 10, 50, 100, 250, 1000})
        EXPECT_TRUE(TickPhase::Phased(p)) << p;
    for (int p : {0, -50, 30, 70, 2000})
        EXPECT_FALSE(TickPhase::Phased(p)) << p;
}

// The Qt platform with a wall clock the test moves: the system's, shifted by an offset, or
// frozen at one instant.
struct ShiftedClock : QtPlatform {
    long long offsetNs = 0;
    bool frozen = false;
    long long frozenAt = 0;
    long long WallClockNs() override { return frozen ? frozenAt : QtPlatform::WallClockNs() + offsetNs; }
    long long RealNs() { return QtPlatform::WallClockNs(); }
    // Shifts the clock so that its current instant lies `sinceBoundary` after a 50 ms step.
    void PlaceNowAt(long long sinceBoundary) {
        const long long now = RealNs();
        offsetNs = sinceBoundary - now % (50 * Ms);
    }
};

long long Median(std::vector<long long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// On phase: the ticks come at most a few milliseconds after their points, as a loaded machine
// may hold a timer up (so the median), and none before the second boundary's millisecond.
void ExpectOnPhase(const std::vector<long long>& drifts, const char* what) {
    ASSERT_FALSE(drifts.empty()) << what;
    const long long median = Median(drifts);
    EXPECT_GE(median, -Ms / 2) << what;
    EXPECT_LE(median, 3 * Ms) << what;
    EXPECT_GT(*std::min_element(drifts.begin(), drifts.end()), -Ms) << what << ": a tick before the boundary";
}

// A 50 ms timer on the Qt platform, recording each tick's drift on the shifted clock.
struct PhaseRig {
    ShiftedClock env;
    Timer timer{env};
    std::vector<long long> drifts;
    std::vector<long long> times;
    std::function<void()> onTick;
    long long startedAt = 0;

    void Start() {
        timer.OnTimer = [this] {
            times.push_back(env.WallClockNs());
            drifts.push_back(TickPhase::DriftNs(times.back(), 50));
            if (onTick) onTick();
        };
        startedAt = env.WallClockNs();
        timer.SetInterval(50);
    }
    // Starts with the clock placed `sinceBoundary` after a 50 ms step.
    void StartAt(long long sinceBoundary) {
        env.PlaceNowAt(sinceBoundary);
        Start();
    }
    // Runs the event loop until n ticks have been seen in all.
    void RunUntil(std::size_t n) {
        QElapsedTimer t;
        t.start();
        while (drifts.size() < n) {
            ASSERT_LT(t.elapsed(), 30000) << "only " << drifts.size() << " ticks";
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }
    void RunFor(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // The drifts from tick `at` on.
    std::vector<long long> DriftsFrom(std::size_t at) const {
        return {drifts.begin() + long(std::min(at, drifts.size())), drifts.end()};
    }
    // After a jump of the clock or a box, a few ticks find the phase again: the 30 ticks that
    // follow are on phase but for their first three.
    void ExpectPhaseFoundAgain(const char* what) {
        const std::size_t at = drifts.size();
        RunUntil(at + 30);
        ExpectOnPhase(DriftsFrom(at + 3), what);
    }
};

TEST(TickPhase, TicksFallJustAfterTheSecondBoundaries) {
    PhaseRig r;
    // Started half a period off the phase: a timer that kept the start's phase would tick
    // 25 ms after every boundary.
    r.StartAt(26 * Ms);
    r.RunUntil(40);
    ExpectOnPhase(r.drifts, "from the start");
    // The first tick came at the first phase point, within a period of the start.
    EXPECT_LE(std::abs(r.drifts[0]), 3 * Ms);
    EXPECT_LE(r.times[0] - r.startedAt, 53 * Ms);
}

TEST(TickPhase, AJumpOfTheClockIsFollowed) {
    PhaseRig r;
    r.StartAt(10 * Ms);
    r.RunUntil(10);
    ExpectOnPhase(r.drifts, "before the jumps");
    // The clock is set forward by 437 ms, then back by 1.02 s: a few ticks after each the
    // timer is on the new phase.
    for (long long jump : {437 * Ms, -1020 * Ms}) {
        SCOPED_TRACE(jump);
        r.env.offsetNs += jump;
        r.ExpectPhaseFoundAgain("after the jump");
    }
}

// A box opened inside a tick holds that timer's own timeouts; the stand-in that keeps the
// cadence behind it keeps the phase too, and after the box the timer finds it again.
TEST(TickPhase, BehindABoxTheTicksStayOnPhase) {
    PhaseRig r;
    std::vector<long long> inside;
    bool opened = false;
    r.onTick = [&] {
        if (opened || r.drifts.size() < 5) return;
        opened = true;
        NestedLoopScope box(r.env);
        r.env.offsetNs += 17 * Ms; // the clock is set while the box is open
        const std::size_t at = r.drifts.size();
        QEventLoop loop;
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        loop.exec();
        inside = r.DriftsFrom(at);
    };
    r.StartAt(30 * Ms);
    r.RunUntil(6);
    ASSERT_TRUE(opened);
    ASSERT_GE(inside.size(), 20u) << "the ticks stopped behind the box";
    ExpectOnPhase(std::vector<long long>(inside.begin() + 3, inside.end()), "behind the box");
    r.ExpectPhaseFoundAgain("after the box");
}

// A clock that stands still (a test's frozen fake clock) has no phase to follow: the timer
// ticks on at about its period, never in a burst of re-phasing.
TEST(TickPhase, AFrozenClockKeepsTheCadence) {
    for (long long frozenAt : {0LL, 30 * Ms, 48 * Ms}) {
        SCOPED_TRACE(frozenAt);
        PhaseRig r;
        r.env.frozen = true;
        r.env.frozenAt = 1'700'000'000LL * Sec + frozenAt;
        r.Start();
        r.RunFor(1000);
        // Twenty a second, and the one phasing at the start.
        EXPECT_GE(r.drifts.size(), 14u);
        EXPECT_LE(r.drifts.size(), 22u);
    }
}

} // namespace
