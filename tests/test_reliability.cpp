// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The clock over long use and in rough moments: a week of alarms set through the alarm window,
// the system clock set back and forward under armed slots, and the end of the program chosen
// while alarm boxes stand open on top of each other.
#include "AlarmFixture.h"
#include "Census.h"
#include "DialProbe.h"

#include "platform/Form.h"
#include "platform/MessageBoxes.h"
#include "platform/Timer.h"
#include "platform/draw/Canvas.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr long long MinuteMs = 60000;

// A minute of the calendar, as the user types it into the alarm window.
struct Civil {
    int y, mo, d, h, mi;
};

// Minutes since 1 January 1970, counted by <chrono>, not by the clock under test.
long long MinuteOf(const Civil& t) {
    using namespace std::chrono;
    const sys_days day = year{t.y} / month{unsigned(t.mo)} / std::chrono::day{unsigned(t.d)};
    return day.time_since_epoch().count() * 1440LL + t.h * 60 + t.mi;
}

Civil CivilOf(long long minute) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{minute / 1440}}};
    const int rest = int(minute % 1440);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), rest / 60, rest % 60};
}

std::string Notification(int slot, const Civil& t) {
    return "タイマー " + std::to_string(slot) + "\r\n" + std::to_string(t.y) + "年" + std::to_string(t.mo) +
           "月" + std::to_string(t.d) + "日  " + std::to_string(t.h) + "時" + std::to_string(t.mi) +
           "分  になりました";
}

const char* const Farewell = "ご使用ありがとうございます！\r\nまた明日も起動してくださいね。";

// Arms a slot the way a user does: タイマーセット in the clock's menu, the slot in the window's
// own menu, the five texts typed over the prefilled ones, the arm button; the acceptance box is
// answered and the window closes. `meanwhile` runs between the steps: the clock ticks on while
// the user works in the window.
void ArmThroughWindow(AlarmFixture& f, int slot, const Civil& t,
                      const std::function<void()>& meanwhile = {}) {
    f.Open();
    if (meanwhile) meanwhile();
    f.Choose(slot);
    f.Type({std::to_string(t.y), std::to_string(t.mo), std::to_string(t.d), std::to_string(t.h),
            std::to_string(t.mi)});
    if (meanwhile) meanwhile();
    f.Arm();
    ASSERT_FALSE(f.env.boxes.empty());
    EXPECT_EQ(f.env.boxes.back().text, "Timer " + std::to_string(slot) + "\r\n受け付けました（＾＾）");
    EXPECT_EQ(f.program->AlarmWindow(), nullptr);
    EXPECT_TRUE(f.f1().Visible());
}

// A week of clock time, 26 February to 4 March 2028, through 29 February and the month's end.
// Every minute gets a handful of ticks: one in its second 0 (now and then hundreds of ms late),
// a few at irregular seconds, one in its second 59. Three times the machine sleeps, and the
// minutes it sleeps through get no tick at all. The three slots are kept busy: each is armed
// again through the alarm window right after it fires, for a later minute chosen by a rota
// (the next minute, some minutes on, the minute another slot waits for, the day's last minute
// and then midnight, tomorrow at an earlier hour, hours on). Every tick is checked against the
// slots the user has armed: exactly the slots whose minute has come show their boxes, in slot
// order, with their texts; so each alarm fires once, in its own minute, or, when the machine
// slept through that minute, at the first tick after it.
TEST(Reliability, AWeekOfAlarmsSetThroughTheWindowEachFiresOnceAtItsMinute) {
    AlarmFixture f;
    const long long first = MinuteOf({2028, 2, 26, 0, 0});
    const long long last = first + 7 * 1440; // the first minute after the week
    f.StartAt(2028, 2, 26, 0, 0, 0);
    long long clockMs = first * MinuteMs;
    std::minstd_rand rnd(20280226);

    struct Alarm {
        int slot;
        long long minute;
        long long firedAt;
    };
    // The test's own records must not grow the heap it measures: room for far more alarms than
    // a week holds, and the boxes counted and let go as the week runs.
    std::vector<Alarm> alarms;
    alarms.reserve(4096);
    std::size_t boxes = 0;
    std::array<int, 4> pending = {-1, -1, -1, -1}; // per slot: the alarm the user armed it for
    long long ticks = 0;
    int late = 0, together = 0, overnight = 0; // fired after a sleep; ticks firing two; armed for a later day

    // One tick at the given time; returns the slots that fired in it.
    auto tickAt = [&](long long ms) {
        boxes += f.env.boxes.size();
        f.env.boxes.clear();
        f.env.Advance(ms - clockMs);
        clockMs = ms;
        const long long minute = ms / MinuteMs;
        std::vector<int> due;
        std::vector<std::string> expected;
        for (int s = 1; s <= 3; ++s)
            if (pending[s] >= 0 && alarms[pending[s]].minute <= minute) {
                due.push_back(s);
                expected.push_back(Notification(s, CivilOf(alarms[pending[s]].minute)));
            }
        const std::size_t before = f.env.boxes.size();
        f.env.Tick();
        ++ticks;
        std::vector<std::string> shown;
        for (std::size_t i = before; i < f.env.boxes.size(); ++i)
            shown.push_back(f.env.boxes[i].text);
        EXPECT_EQ(shown, expected) << "in the tick at " << f.f1().Caption() << " of " << CivilOf(minute).mo
                                   << "/" << CivilOf(minute).d;
        together += due.size() > 1;
        for (int s : due) {
            Alarm& a = alarms[pending[s]];
            a.firedAt = minute;
            if (minute != a.minute) ++late;
            pending[s] = -1;
        }
        return due;
    };

    // How far ahead a slot is armed again once it has fired: a rota, each slot at its own place
    // in it. `other` is the minute the next slot waits for, or -1.
    using Rule = long long (*)(long long now, long long other);
    const Rule rota[] = {
        [](long long now, long long) { return now + 1; },
        [](long long now, long long) { return now + 7; },
        // beside another slot, in the same minute
        [](long long now, long long other) { return other > now ? other : now + 13; },
        [](long long now, long long) { return now + 59; },
        // the day's last minute, and after it midnight
        [](long long now, long long) { return now % 1440 == 1439 ? now + 1440 : now / 1440 * 1440 + 1439; },
        [](long long now, long long) { return now + 1; },
        // tomorrow, three hours earlier in the day
        [](long long now, long long) { return now + 1440 - 180; },
        [](long long now, long long) { return now + 3; },
        [](long long now, long long) { return now + 125; },
        [](long long now, long long) { return now + 2; },
        [](long long now, long long) { return now + 31; },
        [](long long now, long long) { return now + 240; },
    };
    std::array<int, 4> turn = {0, 0, 4, 8}; // per slot: its place in the rota
    auto rearm = [&](int s) {
        const int other = pending[s % 3 + 1];
        const Rule next = rota[turn[s]++ % std::size(rota)];
        const long long target = next(clockMs / MinuteMs, other >= 0 ? alarms[other].minute : -1);
        if (target >= last) return; // the week ends before it
        ArmThroughWindow(f, s, CivilOf(target), [&] { tickAt(clockMs + 150 + long(rnd() % 200)); });
        alarms.push_back({s, target, -1});
        overnight += target / 1440 != clockMs / MinuteMs / 1440;
        pending[s] = int(alarms.size()) - 1;
    };

    struct Sleep {
        long long from; // the first minute at which the machine may fall asleep
        int minutes;
        bool done;
    } sleeps[] = {{first + 1440 + 10 * 60, 4, false},
                  {first + 3 * 1440 + 13 * 60, 38, false},
                  {first + 4 * 1440 + 21 * 60, 9 * 60, false}}; // through midnight

    tickAt(clockMs + 20);
    for (int s = 1; s <= 3; ++s)
        rearm(s);

    Census censusDay2{};
    std::size_t heapDay2 = 0;
    for (long long minute = first; minute < last && !HasFailure(); ++minute) {
        if (minute == first + 1440) {
            heapDay2 = HeapInUse();
            censusDay2 = CountLive(f.env);
        } else if (minute % 60 == 0) {
            QCoreApplication::processEvents(); // paints and deferred deletions, as a live program runs them
        }
        long long wake = 0; // after a sleep: the offset into the minute of the waking tick
        for (Sleep& sl : sleeps) {
            if (sl.done || minute < sl.from) continue;
            // It sleeps only through a minute some slot waits for.
            const bool over = std::any_of(pending.begin() + 1, pending.end(), [&](int a) {
                return a >= 0 && alarms[a].minute < minute + sl.minutes;
            });
            if (!over) continue;
            sl.done = true;
            minute += sl.minutes;
            wake = 37420; // it wakes in the middle of a minute
        }
        const long long t0 = minute % 7 == 3 ? 300 + long(rnd() % 600) : long(rnd() % 120);
        const long long offsets[] = {t0,
                                     t0 + 50,
                                     7000 + long(rnd() % 1000),
                                     14000 + long(rnd() % 3000),
                                     31000 + long(rnd() % 900),
                                     46000 + long(rnd() % 2000),
                                     59000 + long(rnd() % 1000)};
        if (wake)
            for (int s : tickAt(minute * MinuteMs + wake))
                rearm(s);
        for (long long o : offsets) {
            const long long at = minute * MinuteMs + o;
            if (at <= clockMs) continue;
            for (int s : tickAt(at))
                rearm(s);
        }
    }
    if (HasFailure()) return;

    // A tick into the next week, and one more in the same second: the dial shows only its
    // picture and the three hands.
    tickAt(last * MinuteMs + 5000);
    tickAt(clockMs + 1);
    EXPECT_EQ(f.f1().Caption(), "0:00:05");
    EXPECT_EQ(DifferingPixels(f.f1().AnClock->Surface().Image(),
                              ExpectedDial(f.f1(), f.m().NowSecond, f.m().NowMinute, f.f1().HourIdx)),
              0);

    long long fired = 0;
    for (const Alarm& a : alarms) {
        EXPECT_GE(a.firedAt, a.minute) << Notification(a.slot, CivilOf(a.minute));
        fired += a.firedAt >= 0;
    }
    EXPECT_EQ(fired, long(alarms.size()));
    // The week holds what it is meant to: alarms slept through, two slots firing in one tick,
    // alarms for a later day.
    EXPECT_GE(late, int(std::size(sleeps)));
    EXPECT_GT(together, 0);
    EXPECT_GT(overnight, 0);
    // One acceptance and one notification per alarm, and no other box.
    EXPECT_EQ(boxes + f.env.boxes.size(), 2 * alarms.size());
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(f.m().AL_Flag[s], 0) << s;

    const std::size_t heapEnd = HeapInUse();
    EXPECT_EQ(CountLive(f.env), censusDay2);
    EXPECT_LT(heapEnd, heapDay2 + 256 * 1024) << "heap grew from " << heapDay2 << " to " << heapEnd;

    RecordProperty("simulated_ticks", std::to_string(ticks));
    RecordProperty("simulated_days", std::to_string((last - first) / 1440));
    RecordProperty("alarms_set", std::to_string(alarms.size()));
    RecordProperty("alarms_fired", std::to_string(fired));
    RecordProperty("alarms_fired_late", std::to_string(late));
    std::cout << "[ week     ] " << ticks << " ticks over " << (last - first) / 1440 << " days, "
              << alarms.size() << " alarms set, " << fired << " fired (" << late << " late after a sleep, "
              << together << " ticks firing two slots, " << overnight << " armed for a later day)\n";
}

// The system clock is set forward by a day, or back by an hour, while slots are armed. A slot
// whose minute the change skips fires once, at the next tick; a slot still ahead stays armed
// and fires in its own minute; nothing fires early after the clock goes back, and a slot that
// has fired stays quiet when the clock goes back over its minute once more. Each box is listed
// with the date and the caption of the tick that showed it.
TEST(Reliability, ClockSetBackOrForwardUnderArmedSlots) {
    struct Arming {
        int slot;
        Civil t;
    };
    struct Change {
        long long ms; // the clock moves by this much; then it ticks once a second
        int minutes;
    };
    struct Case {
        const char* what;
        Civil start; // at second 5
        std::vector<Arming> arms;
        std::vector<Change> changes;
        std::vector<std::string> boxes;
    };
    const long long hour = 3600 * 1000LL;
    const Case cases[] = {
        {"forward a day: two slots skipped, one still ahead",
         {2001, 9, 15, 10, 0},
         {{1, {2001, 9, 15, 10, 30}}, {2, {2001, 9, 16, 12, 0}}, {3, {2001, 9, 16, 9, 0}}},
         {{24 * hour, 125}},
         {"9/16 10:00:06 タイマー 1\r\n2001年9月15日  10時30分  になりました",
          "9/16 10:00:06 タイマー 3\r\n2001年9月16日  9時0分  になりました",
          "9/16 12:00:00 タイマー 2\r\n2001年9月16日  12時0分  になりました"}},
        {"back an hour before the minute, and back over it once it has fired",
         {2001, 9, 15, 10, 0},
         {{1, {2001, 9, 15, 10, 30}}},
         {{0, 20}, {-hour, 75}, {-hour, 70}},
         {"9/15 10:30:00 タイマー 1\r\n2001年9月15日  10時30分  になりました"}},
        {"back an hour over midnight",
         {2001, 9, 16, 0, 10},
         {{2, {2001, 9, 16, 0, 40}}},
         {{-hour, 95}},
         {"9/16 0:40:00 タイマー 2\r\n2001年9月16日  0時40分  になりました"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlarmFixture f;
        f.StartTicking(c.start.y, c.start.mo, c.start.d, c.start.h, c.start.mi, 5);
        for (const Arming& a : c.arms)
            ArmThroughWindow(f, a.slot, a.t);
        std::vector<std::string> shown;
        f.env.whileOpen = [&](const MessageBoxRecord& box) {
            const LocalTime now = f.env.Now();
            shown.push_back(std::to_string(now.month) + "/" + std::to_string(now.day) + " " +
                            f.f1().Caption() + " " + box.text);
        };
        for (const Change& ch : c.changes) {
            f.env.Advance(ch.ms);
            f.RunMinutes(ch.minutes);
        }
        EXPECT_EQ(shown, c.boxes);
    }
}

// Three slots fall due in successive minutes while the first box stays open, so three alarm
// boxes stand on top of each other with the clock ticking inside the innermost. From there the
// program is ended, by the menu's 終了 or by a close request of the window system (a logout):
// the farewell box opens on top of them, the clock ticks on inside it, and once it is answered
// everything stops. The alarm boxes below then close; no box follows and no tick runs again.
TEST(Reliability, TheEndChosenInsideThreeOpenAlarmBoxesStopsEverything) {
    struct Way {
        const char* what;
        void (*end)(Form1&);
    } ways[] = {
        {"the menu's 終了", [](Form1& w) { w.mnuEnd_Click(); }},
        {"a close request of the window system", [](Form1& w) { w.Form_QueryClose(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        AlarmFixture f;
        f.StartTicking(2001, 9, 15, 12, 4, 30);
        for (int s = 1; s <= 3; ++s)
            ArmThroughWindow(f, s, {2001, 9, 15, 12, 4 + s});
        const std::size_t boxesArmed = f.env.boxes.size();
        std::vector<std::string> shown; // depth, caption and text of each box as it opens
        std::string captionAtEnd;
        f.env.whileOpen = [&](const MessageBoxRecord& box) {
            shown.push_back(std::to_string(BoxesOpen()) + " " + f.f1().Caption() + " " + box.text);
            if (shown.size() > 8) return; // boxes that keep coming fail below, not by overflowing the stack
            if (box.text == Farewell) {
                f.RunFor(5000); // the user reads it for a while
            } else if (BoxesOpen() == 3) {
                way.end(f.f1());
                captionAtEnd = f.f1().Caption();
                f.RunFor(5000);
            } else {
                f.RunMinutes(3); // left open; the clock ticks on inside it
            }
        };
        f.RunMinutes(1);
        EXPECT_EQ(shown, (std::vector<std::string>{
                             "1 12:05:00 タイマー 1\r\n2001年9月15日  12時5分  になりました",
                             "2 12:06:00 タイマー 2\r\n2001年9月15日  12時6分  になりました",
                             "3 12:07:00 タイマー 3\r\n2001年9月15日  12時7分  になりました",
                             std::string("4 12:07:00 ") + Farewell,
                         }));
        EXPECT_EQ(captionAtEnd, "12:07:05");
        EXPECT_TRUE(f.env.ended);
        EXPECT_EQ(f.env.endCode, 0);
        EXPECT_FALSE(f.f1().Timer1->Enabled());
        EXPECT_FALSE(f.f1().Visible());
        EXPECT_EQ(BoxesOpen(), 0);
        f.RunMinutes(2);
        EXPECT_EQ(f.f1().Caption(), "12:07:05");
        EXPECT_EQ(f.env.boxes.size(), boxesArmed + 4);
    }
}

} // namespace
