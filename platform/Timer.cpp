// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Timer.h"

#include "Platform.h"

namespace platform {

namespace {
constexpr long long MsNs = 1'000'000;
} // namespace

Timer::Timer(Platform& env) : env_(env), source_(env.NewTickSource(*this)) {}

Timer::~Timer() = default;

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Arm();
}

void Timer::SetEnabled(bool e) {
    enabled_ = e;
    Arm();
}

int Timer::DelayToNextTickMs(long long wallNs, int intervalMs) {
    const long long p = intervalMs * MsNs;
    long long since = wallNs % p;
    if (since < 0) since += p;
    // From more than the margin to a period and the margin; rounded, the tick lands at least
    // half a millisecond after the boundary.
    const long long toTick = p - since + MarginNs;
    return int((toTick + MsNs / 2) / MsNs);
}

void Timer::Arm() {
    if (enabled_ && interval_ > 0)
        source_->Arm(DelayToNextTickMs(env_.WallClockNs(), interval_));
    else
        source_->Stop();
}

void Timer::Fire() {
    if (!(enabled_ && interval_ > 0)) return;
    // First: the handler may stop this timer, or open a box, inside whose loop the next tick
    // then comes. The toolkit never delivers a timeout into a running handler of the same
    // timeout, but the next tick is a new one.
    Arm();
    if (OnTimer) OnTimer();
}

} // namespace platform
