#pragma once
// Pixel-exact drawing primitives on 32-bit images. Everything here is deterministic and
// unantialiased: the same arguments always touch the same pixels, so a line drawn again in
// white erases exactly the line it covers, and a region and a filled shape of the same
// rectangle and corners cover the same pixels.
#include "Color.h"

#include <vector>

class QImage;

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

// The pixels of an ellipse inscribed in the box [l, r) x [t, b): a pixel belongs to it when
// its centre lies inside the ellipse.
std::vector<Span> EllipseSpans(int l, int t, int r, int b);

// The pixels of a rectangle [l, r) x [t, b) whose corners are rounded by an ellipse of
// w x h pixels (the corner ellipse's width and height, not radii).
std::vector<Span> RoundRectSpans(int l, int t, int r, int b, int w, int h);

// Maps a real drawing coordinate to its pixel: pixel k covers k - 0.5 to k + 0.5, and an exact
// half goes to the lower pixel.
int PixelOf(double v);

// The drawing primitives below write only the pixels whose colour differs from what they
// draw, and grow `changed` (when given) by exactly those pixels: the caller then knows what a
// refresh must put on the screen without keeping a copy of what it put there before.

// A straight line from (x1, y1) to (x2, y2), both end pixels included.
void RasterLine(QImage& img, double x1, double y1, double x2, double y2, Color c, PixelRect* changed = nullptr);

// A one-pixel circle outline around the pixel (cx, cy) with radius r.
void RasterCircle(QImage& img, double cx, double cy, double r, Color c, PixelRect* changed = nullptr);

// A filled box with both corners included (the box form of a line).
void RasterFillBox(QImage& img, double x1, double y1, double x2, double y2, Color c,
                   PixelRect* changed = nullptr);

// A rounded rectangle [l, r) x [t, b) with a one-pixel outline in `pen`, its inside filled
// with `fill` unless `filled` is false.
void RasterRoundRect(QImage& img, int l, int t, int r, int b, int w, int h, Color pen, bool filled, Color fill,
                     PixelRect* changed = nullptr);

// Copies a w x h block from src (sx, sy) to dst (dx, dy), clipped to both images.
void RasterCopy(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
                PixelRect* changed = nullptr);

// Writes the run [x0, x1) of row y in one colour (clipped to the image), only where it differs.
void RasterRun(QImage& img, int y, int x0, int x1, Color c, PixelRect* changed = nullptr);

// Reads one pixel as a colour; outside the image it reads 0.
Color RasterPixel(const QImage& img, int x, int y);

} // namespace platform
