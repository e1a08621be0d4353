// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The pixels of ellipses and rounded rectangles as runs, shared by window regions and the
// filled shapes drawn on a canvas, so that both cover the same pixels.
#include "PixelRect.h"

#include <vector>

namespace platform {

// The pixels of an ellipse inscribed in the box [l, r) x [t, b): a pixel belongs to it when
// its centre lies inside the ellipse.
std::vector<Span> EllipseSpans(int l, int t, int r, int b);

// The pixels of a rectangle [l, r) x [t, b) whose corners are rounded by an ellipse of
// w x h pixels (the corner ellipse's width and height, not radii).
std::vector<Span> RoundRectSpans(int l, int t, int r, int b, int w, int h);

} // namespace platform
