// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Platform.h"

#include "Twips.h"

#include <time.h>

namespace platform {

long long Platform::WallClockNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Widened before multiplying, so the product has 64 bits: 2 s and 5 ns give 2'000'000'005.
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

Platform::TwipsRect Platform::PrimaryScreenTwips() {
    const ScreenRect s = PrimaryScreenPx();
    // Each int becomes a double before scaling, so the product cannot overflow int.
    return {double(s.left) * TwipsPerPixel, double(s.top) * TwipsPerPixel, double(s.width) * TwipsPerPixel,
            double(s.height) * TwipsPerPixel};
}

} // namespace platform
