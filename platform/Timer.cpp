// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Timer.h"

#include "Platform.h"
#include "TickPhase.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A precise QTimer whose timeouts keep the wall clock's phase: it starts with a one-off delay
// to the next phase point and runs at its period from there. A timeout found off phase (the
// clock was set, the machine slept, the event loop was held up, the two clocks drifted apart)
// starts the one-off delay again; the timeout itself is delivered as it is.
class PhasedTicks {
  public:
    PhasedTicks(Platform& env, std::function<void()> onTick) : env_(env), onTick_(std::move(onTick)) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Timeout(); });
    }
    // Runs at the period, or stops.
    void Apply(bool run, int periodMs) {
        if (!run) {
            timer_.stop();
            running_ = false;
        } else if (!running_ || periodMs != period_) {
            period_ = periodMs;
            running_ = true;
            if (!paused_) StartOnPhase();
        }
    }
    // While a handler of these ticks waits in a box's loop, the toolkit holds their timeouts
    // back but still wakes the program at each: paused, they cost nothing until resumed.
    void Pause() {
        paused_ = true;
        timer_.stop();
    }
    void Resume() {
        paused_ = false;
        if (running_) StartOnPhase();
    }

  private:
    void StartOnPhase() {
        oneOff_ = TickPhase::Phased(period_);
        timer_.start(oneOff_ ? TickPhase::DelayToNextMs(env_.WallClockNs(), period_) : period_);
    }
    void Timeout() {
        if (oneOff_) {
            // On the phase point: the period runs from here.
            oneOff_ = false;
            timer_.start(period_);
        } else if (TickPhase::Phased(period_)) {
            const long long drift = TickPhase::DriftNs(env_.WallClockNs(), period_);
            if (TickPhase::OnPhase(drift)) {
                heldDrift_.reset();
            } else if (!heldDrift_ || !TickPhase::OnPhase(drift - *heldDrift_)) {
                // A clock that stands still (or keeps jumping by the same amount) stays off
                // phase after the timer was phased again: it is phased once, not on every tick.
                heldDrift_ = drift;
                StartOnPhase();
            }
        }
        // Last: the handler may stop or restart this timer, or open a box.
        onTick_();
    }

    Platform& env_;
    std::function<void()> onTick_;
    QTimer timer_;
    int period_ = 0;
    bool running_ = false;
    bool oneOff_ = false;
    bool paused_ = false;
    // The drift that last had the timer phased again, while no tick since has been on phase.
    std::optional<long long> heldDrift_;
};

} // namespace

struct Timer::Native {
    std::unique_ptr<PhasedTicks> ticks;
    // One per nested loop opened inside a handler, innermost last.
    std::vector<std::unique_ptr<PhasedTicks>> standIns;
};

Timer::Timer(Platform& env) : env_(env) {
    ++live_;
    native_ = std::make_unique<Native>();
    native_->ticks = std::make_unique<PhasedTicks>(env_, [this] { Fire(); });
    env_.RegisterTimer(this);
}

Timer::~Timer() {
    --live_;
    env_.UnregisterTimer(this);
}

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Restart();
}

void Timer::SetEnabled(bool e) {
    enabled_ = e;
    Restart();
}

void Timer::Restart() {
    const bool run = enabled_ && interval_ > 0 && env_.TimersRunThemselves();
    native_->ticks->Apply(run, interval_);
    for (auto& s : native_->standIns)
        s->Apply(run, interval_);
}

void Timer::BeginNestedLoop() {
    ++standIns_;
    if (!env_.TimersRunThemselves()) return;
    // A stand-in is needed only when every way this timer ticks is held by a running handler:
    // they are paused, and the new stand-in alone keeps the cadence inside the loop.
    native_->ticks->Pause();
    for (auto& s : native_->standIns)
        s->Pause();
    native_->standIns.push_back(std::make_unique<PhasedTicks>(env_, [this] { Fire(); }));
    Restart();
}

void Timer::EndNestedLoop() {
    if (standIns_ > 0) --standIns_;
    if (native_->standIns.empty()) return;
    native_->standIns.pop_back();
    // The handler that opened the box goes on and returns: its way of ticking runs again.
    (native_->standIns.empty() ? *native_->ticks : *native_->standIns.back()).Resume();
}

void Timer::Fire() {
    if (!(enabled_ && interval_ > 0 && OnTimer)) return;
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(handlerDepth_);
    OnTimer();
}

} // namespace platform
