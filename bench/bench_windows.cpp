// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What the calendar's drawing and buttons and the alarm window's arm button cost.
#include "TestPlatform.h"
#include "alarm/Form2.h"
#include "app/Program.h"
#include "calendar/Form3.h"
#include "clock/Form1.h"

#include <benchmark/benchmark.h>

namespace {

struct Running {
    platform::TestPlatform env;
    Program program{env};
    Running() {
        env.SetTime(2001, 9, 15, 10, 9, 30);
        program.Start();
        env.Step(50);
    }
    Form3& OpenCalendar() {
        program.ClockWindow().mnuCal_Click();
        return *program.CalendarWindow();
    }
    Form2& OpenAlarmWindow() {
        program.ClockWindow().mnuTimer_Click();
        return *program.AlarmWindow();
    }
};

void BM_CalendarDraw(benchmark::State& state) {
    Running r;
    Form3& cal = r.OpenCalendar();
    for (auto _ : state) {
        cal.CalEdgeDraw();
        cal.Draw_Cal();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalendarDraw);

void BM_CalendarPaging(benchmark::State& state) {
    Running r;
    Form3& cal = r.OpenCalendar();
    bool forward = true;
    for (auto _ : state) {
        // Back and forth, so that every click draws another month.
        if (forward)
            cal.Command3_Click();
        else
            cal.Command2_Click();
        forward = !forward;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalendarPaging);

// The arm button with every check run and passed but the last: a minute earlier today.
void BM_ArmClickRefused(benchmark::State& state) {
    Running r;
    Form2& w = r.OpenAlarmWindow();
    w.Timer1->Click();
    for (auto _ : state) {
        w.Text1->SetText("2001");
        w.Text2->SetText("9");
        w.Text3->SetText("15");
        w.Text4->SetText("10");
        w.Text5->SetText("8");
        w.Command1_Click();
        benchmark::ClobberMemory();
    }
    r.env.boxes.clear();
}
BENCHMARK(BM_ArmClickRefused);

// The arm button accepted: the checks, the acceptance, storing and arming, closing the window.
void BM_ArmClickAccepted(benchmark::State& state) {
    Running r;
    for (auto _ : state) {
        state.PauseTiming();
        r.program.CollectUnloaded();
        Form2& w = r.OpenAlarmWindow();
        w.Timer2->Click();
        w.Text5->SetText("59");
        r.env.boxes.clear();
        state.ResumeTiming();
        w.Command1_Click();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ArmClickAccepted);

} // namespace
