// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Lines.h"

#include "internal/PixelWriter.h"

#include <QImage>

#include <cmath>

namespace platform {

int PixelOf(double v) {
    const double w = v + 0.5 - 1e-4;
    const int t = int(w);
    return w < t ? t - 1 : t;
}

void RasterLine(QImage& img, double x1, double y1, double x2, double y2, Color c, PixelRect* changed) {
    // Steps one pixel at a time along the major axis and takes the minor coordinate from the
    // line's real slope. Two lines that start at the same point and run in the same direction
    // therefore share every pixel of the shorter one: a white line to the full-length point
    // also covers a shorter hand along it. Exact halves round down, with a margin far below
    // one step of any line on the dial, so that single-precision end points along the same
    // ray choose the same pixels as the exact ones.
    constexpr double tie = 1e-4;
    const double dx = x2 - x1, dy = y2 - y1;
    auto floorInt = [](double v) {
        const int t = int(v);
        return v < t ? t - 1 : t;
    };
    PixelWriter px(img, changed);
    if (std::fabs(dx) >= std::fabs(dy)) {
        const int a = floorInt(x1 + 0.5 - tie), b = floorInt(x2 + 0.5 - tie);
        const int step = a <= b ? 1 : -1;
        const double slope = dx != 0.0 ? dy / dx : 0.0;
        double v = y1 + (a - x1) * slope + 0.5 - tie;
        const double dv = slope * step;
        for (int x = a;; x += step, v += dv) {
            px.Put(x, floorInt(v), c);
            if (x == b) break;
        }
    } else {
        const int a = floorInt(y1 + 0.5 - tie), b = floorInt(y2 + 0.5 - tie);
        const int step = a <= b ? 1 : -1;
        const double slope = dx / dy;
        double v = x1 + (a - y1) * slope + 0.5 - tie;
        const double dv = slope * step;
        for (int y = a;; y += step, v += dv) {
            px.Put(floorInt(v), y, c);
            if (y == b) break;
        }
    }
}

} // namespace platform
