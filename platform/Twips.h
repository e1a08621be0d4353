// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Window positions and sizes are kept in twips; the screen has 15 twips per logical pixel
// everywhere, so every division by 15 in the forms is exact, HiDPI screens included.
#include <cmath>

namespace platform {

constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

} // namespace platform
