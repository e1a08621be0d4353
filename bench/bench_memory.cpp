// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What opening and closing the calendar and the alarm window leaves behind: the process's
// private dirty memory (/proc/self/smaps_rollup) over three runs of openings (a cycle opens and
// closes each window once), after a warm-up of twenty. Runs on the offscreen platform by default; with
// QT_QPA_PLATFORM=xcb and DISPLAY set it measures against a real X server:
//   QT_QPA_PLATFORM=xcb DISPLAY=:5 build/velmo_bench --benchmark_filter=Openings
#include "TestPlatform.h"
#include "alarm/Form2.h"
#include "app/Program.h"
#include "calendar/Form3.h"
#include "clock/Form1.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

long PrivateDirtyKb() {
    std::ifstream in("/proc/self/smaps_rollup");
    const std::string key = "Private_Dirty:";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void Cycle(Program& program) {
    program.ClockWindow().mnuCal_Click();
    Settle();
    program.CalendarWindow()->Command4_Click();
    Settle();
    program.CollectUnloaded();
    program.ClockWindow().mnuTimer_Click();
    Settle();
    program.AlarmWindow()->Form_QueryClose();
    Settle();
    program.CollectUnloaded();
}

// Three blocks of openings after the warm-up: the growth of each block is reported, so that a
// cost that saturates (a cache of the toolkit's filling up) tells itself from one that grows
// with use (the last block grows as much as the first).
void BM_OpeningsMemory(benchmark::State& state) {
    const int openings = int(state.range(0));
    for (auto _ : state) {
        platform::TestPlatform env;
        env.SetTime(2001, 9, 15, 10, 9, 30);
        Program program(env);
        program.Start();
        env.Step(50);
        Settle();
        for (int i = 0; i < 20; ++i)
            Cycle(program);
        long last = PrivateDirtyKb();
        state.counters["dirty_kB_start"] = double(last);
        for (const char* block : {"grown_kB_1", "grown_kB_2", "grown_kB_3"}) {
            for (int i = 0; i < openings; ++i)
                Cycle(program);
            const long now = PrivateDirtyKb();
            state.counters[block] = double(now - last);
            last = now;
        }
    }
}
BENCHMARK(BM_OpeningsMemory)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
