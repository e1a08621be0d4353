// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TickPhase.h"

namespace platform::TickPhase {

namespace {
constexpr long long MsNs = 1'000'000;

// The instant's place after the last phase point, 0 to the period.
long long SincePhasePoint(long long wallNs, long long periodNs) {
    const long long r = (wallNs - OffsetNs) % periodNs;
    return r < 0 ? r + periodNs : r;
}
} // namespace

bool Phased(int periodMs) {
    return periodMs > 0 && periodMs <= 1000 && 1000 % periodMs == 0;
}

long long DriftNs(long long wallNs, int periodMs) {
    const long long p = periodMs * MsNs;
    const long long since = SincePhasePoint(wallNs, p);
    return since * 2 > p ? since - p : since;
}

bool OnPhase(long long driftNs) {
    return driftNs <= ToleranceNs && driftNs >= -ToleranceNs;
}

bool OnPhase(long long wallNs, int periodMs) {
    return OnPhase(DriftNs(wallNs, periodMs));
}

int DelayToNextMs(long long wallNs, int periodMs) {
    const long long p = periodMs * MsNs;
    const long long toNext = p - SincePhasePoint(wallNs, p);
    // Rounded to the nearest millisecond: the tick then lands within half a millisecond of its
    // point, never before the second boundary that lies a millisecond earlier.
    long long ms = (toNext + MsNs / 2) / MsNs;
    if (ms < 1) ms = 1;
    if (ms > periodMs) ms = periodMs;
    return int(ms);
}

} // namespace platform::TickPhase
