// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What one clock tick costs: the face's drawing sequence alone, and the whole tick with its
// refresh and alarm check, in each face.
#include "TestPlatform.h"
#include "alarm/AlarmCheck.h"
#include "app/Program.h"
#include "clock/Form1.h"

#include <benchmark/benchmark.h>

namespace {

struct Running {
    platform::TestPlatform env;
    Program program{env};
    explicit Running(bool digital) {
        env.SetTime(2001, 9, 15, 10, 9, 30);
        program.Start();
        if (digital) program.ClockWindow().mnuDigi_Click();
        env.Step(50);
    }
};

// The face's drawing sequence alone: the analog sweep and hands, or the digital cells and date.
void BM_TickSequence(benchmark::State& state, bool digital) {
    Running r(digital);
    Form1& w = r.program.ClockWindow();
    for (auto _ : state) {
        // Alternate seconds so that the erasing half of the analog sequence runs too.
        r.env.Advance(500);
        r.program.State().NowSecond = std::int16_t(r.env.Now().second);
        if (digital)
            w.DigitalTick();
        else
            w.AnalogTick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_TickSequence, analog, false);
BENCHMARK_CAPTURE(BM_TickSequence, digital, true);

void BM_WholeTick(benchmark::State& state) {
    Running r(state.range(0) == 2);
    for (auto _ : state) {
        r.env.Step(50);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 2 ? "digital" : "analog");
}
BENCHMARK(BM_WholeTick)->Arg(1)->Arg(2);

void BM_AlarmCheck(benchmark::State& state) {
    Running r(false);
    Module1& m = r.program.State();
    // Three armed slots, none due: the check compares all of them every tick.
    for (int n = 1; n <= 3; ++n) {
        m.AL_Flag[n] = 1;
        m.AL_Year[n] = 2030;
        m.AL_Month[n] = 1;
        m.AL_Day[n] = 1;
        m.AL_Hour[n] = 0;
        m.AL_Min[n] = 0;
    }
    for (auto _ : state) {
        AlarmCheck(r.program);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AlarmCheck);

} // namespace
