// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Where a periodic timer's ticks fall against the wall clock. A period that divides the second
// is given the wall clock's phase: a tick a millisecond after each second boundary, and then
// one every period, so a clock showing the time in its ticks shows each new second at once.

namespace platform::TickPhase {

// The phase points lie this long after each multiple of the period on the wall clock.
constexpr long long OffsetNs = 1'000'000;
// A tick this close to its phase point is on phase; further off, the timer is phased again.
constexpr long long ToleranceNs = 3'000'000;

// Whether a period (in ms) gets the wall clock's phase: one that divides the second.
bool Phased(int periodMs);

// How far the wall-clock instant lies from the nearest phase point, in nanoseconds: positive
// after it, negative before it; within half a period either way.
long long DriftNs(long long wallNs, int periodMs);

// Whether a tick at this instant is on phase; or a drift, whether it lies within the tolerance.
bool OnPhase(long long wallNs, int periodMs);
bool OnPhase(long long driftNs);

// Whole milliseconds from the instant to the next phase point, from 1 to the period: the delay
// that starts a timer on phase.
int DelayToNextMs(long long wallNs, int periodMs);

} // namespace platform::TickPhase
