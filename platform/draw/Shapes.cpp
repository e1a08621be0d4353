// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Shapes.h"

#include "Blit.h"
#include "Lines.h"
#include "Spans.h"
#include "internal/PixelWriter.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

// Draws circles, boxes and rounded rectangles by breaking them into points or rows. The circle
// computes one eighth of its outline with integer steps and mirrors each point eight ways through
// PixelWriter, which clips. The boxes go row by row through RasterRun, whose end column is
// exclusive.
void RasterCircle(QImage& img, double cxr, double cyr, double rr, Color c, PixelRect* changed) {
    const int cx = PixelOf(cxr), cy = PixelOf(cyr);
    const int r = int(std::lround(rr));
    PixelWriter px(img, changed);
    if (r <= 0) {
        px.Put(cx, cy, c);
        return;
    }
    // A negative err means the midpoint of the next step lies inside the circle, so x stays. For r
    // = 3 the eighth visited is (3, 0), (3, 1), (2, 2).
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        px.Put(cx + x, cy + y, c);
        px.Put(cx + y, cy + x, c);
        px.Put(cx - y, cy + x, c);
        px.Put(cx - x, cy + y, c);
        px.Put(cx - x, cy - y, c);
        px.Put(cx - y, cy - x, c);
        px.Put(cx + y, cy - x, c);
        px.Put(cx + x, cy - y, c);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void RasterFillBox(QImage& img, double x1, double y1, double x2, double y2, Color c, PixelRect* changed) {
    int l = PixelOf(x1), t = PixelOf(y1), r = PixelOf(x2), b = PixelOf(y2);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    for (int y = t; y <= b; ++y)
        RasterRun(img, y, l, r + 1, c, changed);
}

void RasterRoundRect(QImage& img, int l, int t, int r, int b, int w, int h, Color pen, bool filled,
                     Color fill, PixelRect* changed) {
    const std::vector<Span> spans = RoundRectSpans(l, t, r, b, w, h);
    if (spans.empty()) return;
    // A pixel of the shape is on the outline when one of its four neighbours is outside.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        // The first and last rows are outline throughout, which also keeps spans[i - 1] and
        // spans[i + 1] below in range.
        const bool edgeRow = i == 0 || i + 1 == spans.size();
        if (edgeRow) {
            RasterRun(img, s.y, s.x0, s.x1, pen, changed);
            continue;
        }
        const Span& up = spans[i - 1];
        const Span& down = spans[i + 1];
        // Outline pixels at the left and right of this row: those not covered above or below.
        int leftEnd = std::max({s.x0 + 1, up.x0, down.x0});
        // For a row [2, 10) below [4, 8) and above [1, 11), leftEnd is 4 and rightStart 8: outline
        // 2-3 and 8-9, fill 4-7.
        int rightStart = std::min({s.x1 - 1, up.x1, down.x1});
        if (leftEnd > rightStart) {
            RasterRun(img, s.y, s.x0, s.x1, pen, changed);
            continue;
        }
        RasterRun(img, s.y, s.x0, leftEnd, pen, changed);
        RasterRun(img, s.y, rightStart, s.x1, pen, changed);
        if (filled) RasterRun(img, s.y, leftEnd, rightStart, fill, changed);
    }
}

} // namespace platform
