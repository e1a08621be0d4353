// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Canvas.h"

#include "Blit.h"
#include "Lines.h"
#include "Shapes.h"
#include "TextInk.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace platform {

Canvas::Canvas(int width, int height, Color back) : pixels_(width, height, back) {
    SetFont("", 9, false);
    MarkAllDirty();
}

Canvas::~Canvas() = default;

namespace {

// The first row or column past what a drawing call at real coordinates up to v can touch, with
// a margin for the rounding of its end points; far-off values are only clipped by the canvas.
int ReachEnd(double v) {
    if (!(v < 1e7)) return 1 << 24;
    if (v < -1e7) return -(1 << 24);
    return int(std::ceil(v)) + 2;
}

} // namespace

void Canvas::EnsureSize(int width, int height) {
    if (!pixels_.Grow(width, height)) return;
    ++generation_;
    MarkAllDirty();
}

void Canvas::SetBackColor(Color c) {
    ++generation_;
    // Then the whole canvas is its back colour, and needs no image until something draws again.
    pixels_.Clear(c, dirty_.Target());
}

void Canvas::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, ForeColor);
}

void Canvas::Line(double x1, double y1, double x2, double y2, Color c) {
    ++generation_;
    QImage& img = pixels_.DrawInto(ReachEnd(std::max(x1, x2)), ReachEnd(std::max(y1, y2)));
    RasterLine(img, x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::FillBox(double x1, double y1, double x2, double y2, Color c) {
    ++generation_;
    QImage& img = pixels_.DrawInto(ReachEnd(std::max(x1, x2)), ReachEnd(std::max(y1, y2)));
    RasterFillBox(img, x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::Circle(double cx, double cy, double r, Color c) {
    ++generation_;
    QImage& img = pixels_.DrawInto(ReachEnd(cx + std::fabs(r)), ReachEnd(cy + std::fabs(r)));
    RasterCircle(img, cx, cy, r, c, dirty_.Target());
}

void Canvas::RoundRect(int l, int t, int r, int b, int w, int h) {
    ++generation_;
    QImage& img = pixels_.DrawInto(std::max(l, r) + 1, std::max(t, b) + 1);
    RasterRoundRect(img, l, t, r, b, w, h, ForeColor, FillSolid, FillColor, dirty_.Target());
}

void Canvas::Print(const std::string& text) {
    ++generation_;
    const int x = PixelOf(CurrentX), y = PixelOf(CurrentY);
    if (!printCache_) printCache_ = std::make_unique<TextInkCache>();
    const TextInk& c = printCache_->Of(font_.Font(), font_.Key(), font_.Ascent(), text);
    // Only the glyphs' pixels are painted; the background between them stays as it was.
    int right = 0, bottom = 0;
    for (const Span& s : c.ink)
        right = std::max(right, x + s.x1), bottom = std::max(bottom, y + s.y + 1);
    QImage& img = pixels_.DrawInto(right, bottom);
    for (const Span& s : c.ink)
        RasterRun(img, y + s.y, x + s.x0, x + s.x1, ForeColor, dirty_.Target());
    CurrentY = y + c.lineHeight;
}

void Canvas::CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    ++generation_;
    // The block's part that lies on both canvases, in block coordinates.
    const int c0 = std::max({0, -dx, -sx}), c1 = std::min({w, Width() - dx, src.Width() - sx});
    const int r0 = std::max({0, -dy, -sy}), r1 = std::min({h, Height() - dy, src.Height() - sy});
    if (c0 >= c1 || r0 >= r1) return;
    // Of that, the part read from the source's image; the rest of it is the source's back
    // colour, and a fill of that changes nothing beyond this image when both backs agree.
    const QImage* drawn = src.Drawn();
    const int srcW = drawn ? drawn->width() : 0, srcH = drawn ? drawn->height() : 0;
    const int ic1 = std::min(c1, srcW - sx), ir1 = std::min(r1, srcH - sy);
    const Color srcBack = src.BackColor();
    const bool fillChanges = srcBack != BackColor();
    int reachX = 0, reachY = 0;
    if (fillChanges)
        reachX = dx + c1, reachY = dy + r1;
    else if (c0 < ic1 && r0 < ir1)
        reachX = dx + ic1, reachY = dy + ir1;
    else if (Blank())
        return;
    QImage& img = pixels_.DrawInto(reachX, reachY);
    // Read after widening: a copy within one canvas reads the widened image.
    drawn = src.Drawn();
    for (int j = r0; j < r1; ++j) {
        int fill0 = c0;
        if (j < ir1 && c0 < ic1) {
            RasterCopy(img, dx + c0, dy + j, ic1 - c0, 1, *drawn, sx + c0, sy + j, dirty_.Target());
            fill0 = ic1;
        }
        if (fill0 < c1) RasterRun(img, dy + j, dx + fill0, dx + c1, srcBack, dirty_.Target());
    }
}

void Canvas::SetPicture(const QImage& picture) {
    ++generation_;
    pixels_.SetPicture(picture);
    MarkAllDirty();
}

PixelRect Canvas::TakeDirty() {
    // The pixels that drawing really changed since the last refresh: the analog sweep paints
    // white over white and changes nothing, the date band is cleared and printed anew only
    // where its pixels differ.
    return dirty_.Take(Width(), Height());
}

void Canvas::MarkAllDirty() {
    dirty_.All(Width(), Height());
}

} // namespace platform
