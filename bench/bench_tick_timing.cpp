// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// How close the real timer comes: a 50 ms Timer on the Qt platform, with the real wall clock,
// each tick's lateness after the place it was armed for (a millisecond after a 50 ms step of
// the wall clock) and how long after its second's boundary each new second is ticked; alone,
// and inside a message box opened by its own tick. Figures, not a pass or fail: a loaded
// machine shows larger ones.
#include "platform/QtPlatform.h"
#include "platform/Timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr long long MsNs = 1'000'000;
constexpr long long StepNs = 50 * MsNs;

double Percentile(std::vector<long long> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return double(v[std::size_t(q * double(v.size() - 1))]) / double(MsNs);
}

// `ticks` ticks of a 50 ms timer; with `inBox`, the third tick opens a box that stays open
// until the last.
struct Run {
    std::vector<long long> late;      // after the step and margin, ns
    std::vector<long long> newSecond; // a new second's first tick after the second's boundary, ns

    Run(int ticks, bool inBox) {
        platform::QtPlatform env;
        platform::Timer timer(env);
        int n = 0;
        long long lastSecond = -1;
        QEventLoop done;
        timer.OnTimer = [&] {
            const long long now = env.WallClockNs();
            ++n;
            if (n > 1) {
                // Measured against the step this tick was meant for: the last one at or
                // before it, unless it came early.
                long long since = now % StepNs - platform::Timer::MarginNs;
                if (since < -StepNs / 2) since += StepNs;
                late.push_back(since);
                if (now / 1'000'000'000 != lastSecond) newSecond.push_back(now % 1'000'000'000);
            }
            lastSecond = now / 1'000'000'000;
            if (n == ticks) {
                timer.SetEnabled(false);
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->buttons().first()->click();
                done.quit();
            } else if (inBox && n == 3) {
                env.MsgBox("ticks behind a box", platform::MB_OK, "Velmo", {});
            }
        };
        timer.SetInterval(50);
        done.exec();
    }
};

void Report(benchmark::State& state, const Run& r) {
    state.counters["late_median_ms"] = Percentile(r.late, 0.5);
    state.counters["late_p99_ms"] = Percentile(r.late, 0.99);
    state.counters["late_max_ms"] = Percentile(r.late, 1.0);
    state.counters["new_second_median_ms"] = Percentile(r.newSecond, 0.5);
    state.counters["new_second_max_ms"] = Percentile(r.newSecond, 1.0);
    state.counters["ticks"] = double(r.late.size());
}

// 200 ticks, ten seconds: one iteration.
void BM_TickLateness(benchmark::State& state) {
    const bool inBox = state.range(0) == 1;
    for (auto _ : state) {
        Run r(200, inBox);
        Report(state, r);
    }
    state.SetLabel(inBox ? "inside a box opened by a tick" : "alone");
}
BENCHMARK(BM_TickLateness)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
