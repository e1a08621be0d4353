// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Platform.h"

#include "Timer.h"
#include "Twips.h"

#include <algorithm>
#include <utility>

#include <time.h>

namespace platform {

void Platform::RegisterTimer(Timer* t) {
    timers_.push_back(t);
}
void Platform::UnregisterTimer(Timer* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

long long Platform::WallClockNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

Platform::TwipsRect Platform::PrimaryScreenTwips() {
    const ScreenRect s = PrimaryScreenPx();
    return {double(s.left) * TwipsPerPixel, double(s.top) * TwipsPerPixel, double(s.width) * TwipsPerPixel,
            double(s.height) * TwipsPerPixel};
}

int Platform::MsgBoxAnsweredAtOnce(const std::string& text, int flags, const std::string& caption,
                                   std::function<void()> answered) {
    answerAction_ = std::move(answered);
    const int r = MsgBox(text, flags, caption);
    // A platform whose boxes are answered only as they return runs the action now.
    if (std::function<void()> left = TakeAnswerAction()) left();
    return r;
}

std::function<void()> Platform::TakeAnswerAction() {
    return std::exchange(answerAction_, {});
}

void Platform::TellScreenReader(std::function<void()> tell) {
    if (formShown_)
        tell();
    else
        untilShown_.push_back(std::move(tell));
}

void Platform::FirstFormShown() {
    formShown_ = true;
    for (const std::function<void()>& tell : std::exchange(untilShown_, {}))
        tell();
}

NestedLoopScope::NestedLoopScope(Platform& env) : env_(env) {
    ++env_.boxesOpen_;
    // Only a timer whose every way of ticking is held by a running handler needs a stand-in;
    // a box opened by a click inside a box that a tick opened finds the cadence kept already.
    for (Timer* t : env_.Timers())
        if (!t->Deliverable()) held_.push_back(t);
    for (Timer* t : held_)
        t->BeginNestedLoop();
}

NestedLoopScope::~NestedLoopScope() {
    --env_.boxesOpen_;
    // A timer destroyed while the box was open has nothing left to release.
    const std::vector<Timer*>& live = env_.Timers();
    for (Timer* t : held_)
        if (std::find(live.begin(), live.end(), t) != live.end()) t->EndNestedLoop();
}

} // namespace platform
