// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A periodic timer on the user-interface thread, its ticks on the wall clock's steps.
#include <functional>
#include <memory>

namespace platform {

class Platform;
class TickSource;

// A periodic timer on the user-interface thread. Each tick arms the next one a millisecond
// after the next boundary of the interval's steps on the wall clock: with an interval that
// divides the second, a tick falls just after each second boundary, and after the clock jumps
// (or a tick came late) the very next tick is on the steps again. The next tick is armed before
// the handler runs, so a message box the handler opens does not hold the ticks: they go on
// inside its loop.
// With the real platform the ticks come on their own; with the test platform, when the test
// fires them.
class Timer {
  public:
    explicit Timer(Platform& env);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetEnabled(bool e);
    bool Enabled() const { return enabled_; }
    // A tick: arms the next one, then runs the handler (nothing when disabled).
    void Fire();
    std::function<void()> OnTimer;

    // How long after a boundary of the steps a tick falls.
    static constexpr long long MarginNs = 1'000'000;
    // Milliseconds from the wall-clock instant (ns since the epoch) to the next tick: to the
    // first boundary after it of the interval's steps counted from the epoch, plus MarginNs,
    // rounded to whole milliseconds (1 to the interval and one more). A tick on a boundary has
    // read the new step's time: the next boundary is a whole interval on.
    static int DelayToNextTickMs(long long wallNs, int intervalMs);

  private:
    void Arm();
    Platform& env_;
    int interval_ = 0;
    bool enabled_ = true;
    std::unique_ptr<TickSource> source_;
};

} // namespace platform
