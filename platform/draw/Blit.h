// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Runs of one colour, copies between images and single pixels read back, on 32-bit images.
// The writers touch only the pixels that change and record those in `changed`.
#include "Color.h"
#include "PixelRect.h"

class QImage;

namespace platform {

// Writes the run [x0, x1) of row y in one colour (clipped to the image), only where it differs.
void RasterRun(QImage& img, int y, int x0, int x1, Color c, PixelRect* changed = nullptr);

// Copies a w x h block from src (sx, sy) to dst (dx, dy), clipped to both images.
void RasterCopy(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
                PixelRect* changed = nullptr);

// Reads one pixel as a colour; outside the image it reads 0.
Color RasterPixel(const QImage& img, int x, int y);

} // namespace platform
