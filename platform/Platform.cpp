// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Platform.h"

#include "Twips.h"

#include <utility>

#include <time.h>

namespace platform {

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

} // namespace platform
