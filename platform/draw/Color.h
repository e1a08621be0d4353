// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
#include <cstdint>

namespace platform {

// A 24-bit colour, stored as 0xRRGGBB so that it compares by value and maps straight onto
// a 32-bit image pixel.
using Color = std::uint32_t;

constexpr Color RGB(int r, int g, int b) {
    return (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) | Color(b & 0xFF);
}
constexpr int RedOf(Color c) {
    return int((c >> 16) & 0xFF);
}
constexpr int GreenOf(Color c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color c) {
    return int(c & 0xFF);
}

constexpr Color vbBlack = RGB(0, 0, 0);
constexpr Color vbWhite = RGB(255, 255, 255);
constexpr Color vbRed = RGB(255, 0, 0);
constexpr Color vbBlue = RGB(0, 0, 255);
constexpr Color vbYellow = RGB(255, 255, 0);
constexpr Color vbGreen = RGB(0, 255, 0);

} // namespace platform
