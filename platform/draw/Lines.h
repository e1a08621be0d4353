// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Pixel-exact straight lines on 32-bit images. Deterministic and unantialiased: the same
// arguments always touch the same pixels, so a line drawn again in white erases exactly the
// line it covers.
#include "Color.h"
#include "PixelRect.h"

class QImage;

namespace platform {

// Maps a real drawing coordinate to its pixel: pixel k covers k - 0.5 to k + 0.5, and an exact
// half goes to the lower pixel.
int PixelOf(double v);

// The drawing primitives of this library write only the pixels whose colour differs from
// what they draw, and grow `changed` (when given) by exactly those pixels: the caller then
// knows what a refresh must put on the screen without keeping a copy of what it put there
// before.

// A straight line from (x1, y1) to (x2, y2), both end pixels included.
void RasterLine(QImage& img, double x1, double y1, double x2, double y2, Color c,
                PixelRect* changed = nullptr);

} // namespace platform
