// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TestPlatform.h"

#include "platform/MessageBoxes.h"
#include "platform/Timer.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
using namespace std::chrono;

// Counts days from 1 January 1970 and splits what remains of the day into its parts, with no time
// zone applied.
LocalTime FromEpochMs(long long ms) {
    const long long dayMs = 86400000LL;
    // Rounds towards the earlier day, so that rest is never negative: for ms = -1 this gives day
    // -1 and rest 86399999, which is 23:59:59.999 of 31 December 1969.
    long long days = ms >= 0 ? ms / dayMs : -((-ms + dayMs - 1) / dayMs);
    long long rest = ms - days * dayMs;
    const sys_days sd{std::chrono::days(days)};
    const year_month_day ymd{sd};
    const weekday wd{sd};
    LocalTime t;
    t.year = int(ymd.year());
    t.month = int(unsigned(ymd.month()));
    t.day = int(unsigned(ymd.day()));
    t.hour = int(rest / 3600000);
    t.minute = int(rest / 60000 % 60);
    t.second = int(rest / 1000 % 60);
    t.millisecond = int(rest % 1000);
    t.weekday = int(wd.c_encoding()) + 1; // Sunday is 1
    return t;
}
} // namespace

// A timer's tick source that the test fires: it only keeps where the next tick was armed.
class TestPlatform::HandFired : public TickSource {
  public:
    // Listed in the platform from construction to destruction, so the platform must outlive its
    // tick sources.
    HandFired(TestPlatform& env, Timer& timer) : env_(env), timer_(timer) { env_.sources_.push_back(this); }
    ~HandFired() override { std::erase(env_.sources_, this); }
    void Arm(int delayMs) override { armedMs_ = delayMs; }
    void Stop() override { armedMs_ = -1; }

    TestPlatform& env_;
    Timer& timer_;
    // Negative means not armed; 0 is an armed tick that is due at once.
    int armedMs_ = -1;
};

TestPlatform::TestPlatform() {
    SetTime(2001, 9, 15, 12, 0, 0);
}

void TestPlatform::SetTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    const sys_days sd{year{y} / month{unsigned(mo)} / day{unsigned(d)}};
    epochMs_ = (long long)sd.time_since_epoch().count() * 86400000LL + h * 3600000LL + mi * 60000LL +
               s * 1000LL + ms;
    now_ = FromEpochMs(epochMs_);
}

void TestPlatform::Advance(long long ms) {
    epochMs_ += ms;
    now_ = FromEpochMs(epochMs_);
}

int TestPlatform::MsgBox(const std::string& text, int flags, const std::string& caption,
                         std::function<void()> answered) {
    MessageBoxRecord r{text, caption, flags, 0};
    // The answer is taken before whileOpen runs, so a box opened meanwhile gets the next one in
    // the script.
    if (!script_.empty()) {
        r.answer = script_.front();
        script_.pop_front();
    } else {
        r.answer = (flags & MB_YESNO) ? IDNO : IDOK;
    }
    // Recorded before whileOpen, so boxes lists an outer box ahead of those opened inside it.
    boxes.push_back(r);
    {
        BoxOpenScope open;
        if (whileOpen) whileOpen(r);
    }
    if (answered) answered();
    return r.answer;
}

std::unique_ptr<TickSource> TestPlatform::NewTickSource(Timer& timer) {
    return std::make_unique<HandFired>(*this, timer);
}

void TestPlatform::Tick() {
    // A copy: a tick may create or destroy timers.
    const std::vector<HandFired*> armed = sources_;
    for (HandFired* s : armed) {
        // An earlier handler may have destroyed this source, so the list is searched before the
        // pointer is followed. Sources created during the pass wait for the next Tick.
        if (std::find(sources_.begin(), sources_.end(), s) == sources_.end() || s->armedMs_ < 0) continue;
        // A single-shot timeout: it has come, and the timer arms the next one as it fires.
        s->armedMs_ = -1;
        s->timer_.Fire();
    }
}

int TestPlatform::ArmedDelayMs(const Timer& timer) const {
    for (const HandFired* s : sources_)
        if (&s->timer_ == &timer) return s->armedMs_;
    return -1;
}

int TestPlatform::StepToNextTick(const Timer& timer) {
    const int d = ArmedDelayMs(timer);
    // With no tick armed the clock stays where it is and nothing fires.
    if (d < 0) return d;
    Step(d);
    return d;
}

void TestPlatform::Step(long long ms) {
    // The clock moves first, so handlers that ask for the time see the new one.
    Advance(ms);
    Tick();
}

} // namespace platform
