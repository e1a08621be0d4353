// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Spans.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Half the width of an ellipse of half-axes (a, b) at a vertical distance dy from its centre.
inline double HalfWidth(double a, double b, double dy) {
    if (b <= 0.0) return 0.0;
    double q = 1.0 - (dy * dy) / (b * b);
    return q > 0.0 ? a * std::sqrt(q) : -1.0;
}

} // namespace

std::vector<Span> EllipseSpans(int l, int t, int r, int b) {
    std::vector<Span> spans;
    if (r <= l || b <= t) return spans;
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double a = (r - l) / 2.0, bb = (b - t) / 2.0;
    spans.reserve(std::size_t(b - t));
    for (int y = t; y < b; ++y) {
        double hw = HalfWidth(a, bb, y + 0.5 - cy);
        if (hw < 0.0) continue;
        // A pixel is inside when its centre x + 0.5 lies within (cx - hw, cx + hw).
        int x0 = int(std::ceil(cx - hw - 0.5));
        int x1 = int(std::floor(cx + hw - 0.5)) + 1;
        x0 = std::max(x0, l);
        x1 = std::min(x1, r);
        if (x0 < x1) spans.push_back({y, x0, x1});
    }
    return spans;
}

std::vector<Span> RoundRectSpans(int l, int t, int r, int b, int w, int h) {
    std::vector<Span> spans;
    if (r <= l || b <= t) return spans;
    w = std::clamp(w, 0, r - l);
    h = std::clamp(h, 0, b - t);
    const double a = w / 2.0, bb = h / 2.0;
    spans.reserve(std::size_t(b - t));
    for (int y = t; y < b; ++y) {
        const double py = y + 0.5;
        double dy = 0.0;
        if (py < t + bb)
            dy = (t + bb) - py;
        else if (py > b - bb)
            dy = py - (b - bb);
        int x0 = l, x1 = r;
        if (dy > 0.0) {
            double hw = HalfWidth(a, bb, dy);
            if (hw < 0.0) continue;
            // The corner ellipses are centred a pixels inside the left and right edges.
            x0 = std::max(l, int(std::ceil(l + a - hw - 0.5)));
            x1 = std::min(r, int(std::floor(r - a + hw - 0.5)) + 1);
        }
        if (x0 < x1) spans.push_back({y, x0, x1});
    }
    return spans;
}

} // namespace platform
