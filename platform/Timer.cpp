/*
 * Calls OnTimer from a precise QTimer and, since Qt holds back a timer whose own timeout is still
 * being handled, from one more for each nested loop opened meanwhile. They all end in Fire, and
 * Restart applies the enabled flag and interval to each.
 */
#include "Timer.h"

#include "Platform.h"

#include <QTimer>

#include <vector>

namespace platform {

struct Timer::Native {
    QTimer timer;
    // One per nested loop opened inside a handler, innermost last.
    std::vector<std::unique_ptr<QTimer>> standIns;
};

Timer::Timer(Platform& env) : env_(env) {
    ++live_;
    native_ = std::make_unique<Native>();
    native_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&native_->timer, &QTimer::timeout, [this] { Fire(); });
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
    // A timer already running at this interval is left alone, because start() would begin its
    // countdown again and delay the next tick.
    auto apply = [&](QTimer& t) {
        if (!run) {
            t.stop();
        } else if (!t.isActive() || t.interval() != interval_) {
            t.start(interval_);
        }
    };
    apply(native_->timer);
    for (auto& s : native_->standIns)
        apply(*s);
}

void Timer::BeginNestedLoop() {
    // Counted even where timers do not run themselves; no QTimer is made there, hence the empty
    // check in EndNestedLoop.
    ++standIns_;
    if (!env_.TimersRunThemselves()) return;
    auto s = std::make_unique<QTimer>();
    s->setTimerType(Qt::PreciseTimer);
    QObject::connect(s.get(), &QTimer::timeout, [this] { Fire(); });
    native_->standIns.push_back(std::move(s));
    Restart();
}

void Timer::EndNestedLoop() {
    if (standIns_ > 0) --standIns_;
    if (!native_->standIns.empty()) native_->standIns.pop_back();
}

void Timer::Fire() {
    if (!(enabled_ && interval_ > 0 && OnTimer)) return;
    // Lowers the depth even if OnTimer throws; a tick inside a tick takes it from 1 to 2 and back.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(handlerDepth_);
    OnTimer();
}

} // namespace platform
