// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Rectangles of pixels, and the runs of pixels that shapes and regions are made of.

namespace platform {

// A rectangle of pixels [l, r) x [t, b); empty when r <= l or b <= t.
struct PixelRect {
    int l = 0, t = 0, r = 0, b = 0;
    bool Empty() const { return r <= l || b <= t; }
    void Unite(int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0) return;
        if (Empty()) {
            l = x0, t = y0, r = x1, b = y1;
            return;
        }
        l = x0 < l ? x0 : l, t = y0 < t ? y0 : t, r = x1 > r ? x1 : r, b = y1 > b ? y1 : b;
    }
};

// One horizontal run of pixels [x0, x1) on row y.
struct Span {
    int y;
    int x0;
    int x1;
};

} // namespace platform
