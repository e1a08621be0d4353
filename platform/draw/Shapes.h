// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Circles, boxes and rounded rectangles on 32-bit images, pixel-exact like the lines: a region
// and a filled shape of the same rectangle and corners cover the same pixels. Like every
// primitive here they write only the pixels that change and record those in `changed`.
#include "Color.h"
#include "PixelRect.h"

class QImage;

namespace platform {

// A one-pixel circle outline around the pixel (cx, cy) with radius r.
void RasterCircle(QImage& img, double cx, double cy, double r, Color c, PixelRect* changed = nullptr);

// A filled box with both corners included (the box form of a line).
void RasterFillBox(QImage& img, double x1, double y1, double x2, double y2, Color c,
                   PixelRect* changed = nullptr);

// A rounded rectangle [l, r) x [t, b) with a one-pixel outline in `pen`, its inside filled
// with `fill` unless `filled` is false.
void RasterRoundRect(QImage& img, int l, int t, int r, int b, int w, int h, Color pen, bool filled,
                     Color fill, PixelRect* changed = nullptr);

} // namespace platform
