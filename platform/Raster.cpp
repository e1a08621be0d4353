#include "Raster.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Direct pixel access to one image, clipped to its bounds: the image is detached once, not
// for every pixel.
class Pixels {
public:
    Pixels(QImage& img, PixelRect* changed)
        : bits_(img.bits()), stride_(img.bytesPerLine()), w_(img.width()), h_(img.height()), changed_(changed) {}
    void Put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        QRgb& p = reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t(y) * stride_)[x];
        const QRgb v = 0xFF000000u | c;
        if (p == v) return;
        p = v;
        if (changed_) changed_->Unite(x, y, x + 1, y + 1);
    }

private:
    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
    PixelRect* changed_;
};




// Half the width of an ellipse of half-axes (a, b) at a vertical distance dy from its centre.
inline double HalfWidth(double a, double b, double dy) {
    if (b <= 0.0) return 0.0;
    double q = 1.0 - (dy * dy) / (b * b);
    return q > 0.0 ? a * std::sqrt(q) : -1.0;
}

} // namespace

void RasterRun(QImage& img, int y, int x0, int x1, Color c, PixelRect* changed) {
    if (y < 0 || y >= img.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width());
    if (x0 >= x1) return;
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    const QRgb v = 0xFF000000u | c;
    while (x0 < x1 && row[x0] == v) ++x0;
    while (x1 > x0 && row[x1 - 1] == v) --x1;
    if (x0 == x1) return;
    std::fill(row + x0, row + x1, v);
    if (changed) changed->Unite(x0, y, x1, y + 1);
}

int PixelOf(double v) {
    const double w = v + 0.5 - 1e-4;
    const int t = int(w);
    return w < t ? t - 1 : t;
}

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
        if (py < t + bb) dy = (t + bb) - py;
        else if (py > b - bb) dy = py - (b - bb);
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
    Pixels px(img, changed);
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

void RasterCircle(QImage& img, double cxr, double cyr, double rr, Color c, PixelRect* changed) {
    const int cx = PixelOf(cxr), cy = PixelOf(cyr);
    const int r = int(std::lround(rr));
    Pixels px(img, changed);
    if (r <= 0) {
        px.Put(cx, cy, c);
        return;
    }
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
    for (int y = t; y <= b; ++y) RasterRun(img, y, l, r + 1, c, changed);
}

void RasterRoundRect(QImage& img, int l, int t, int r, int b, int w, int h, Color pen, bool filled, Color fill,
                     PixelRect* changed) {
    const std::vector<Span> spans = RoundRectSpans(l, t, r, b, w, h);
    if (spans.empty()) return;
    // A pixel of the shape is on the outline when one of its four neighbours is outside.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        const bool edgeRow = i == 0 || i + 1 == spans.size();
        if (edgeRow) {
            RasterRun(img, s.y, s.x0, s.x1, pen, changed);
            continue;
        }
        const Span& up = spans[i - 1];
        const Span& down = spans[i + 1];
        // Outline pixels at the left and right of this row: those not covered above or below.
        int leftEnd = std::max({s.x0 + 1, up.x0, down.x0});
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

void RasterCopy(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
                PixelRect* changed) {
    for (int j = 0; j < h; ++j) {
        const int ty = dy + j, fy = sy + j;
        if (ty < 0 || ty >= dst.height() || fy < 0 || fy >= src.height()) continue;
        int x0 = 0, x1 = w;
        x0 = std::max({x0, -dx, -sx});
        x1 = std::min({x1, dst.width() - dx, src.width() - sx});
        if (x0 >= x1) continue;
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(fy)) + sx;
        QRgb* to = reinterpret_cast<QRgb*>(dst.scanLine(ty)) + dx;
        while (x0 < x1 && from[x0] == to[x0]) ++x0;
        while (x1 > x0 && from[x1 - 1] == to[x1 - 1]) --x1;
        if (x0 == x1) continue;
        std::copy(from + x0, from + x1, to + x0);
        if (changed) changed->Unite(dx + x0, ty, dx + x1, ty + 1);
    }
}

Color RasterPixel(const QImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
    return Color(img.pixel(x, y) & 0xFFFFFFu);
}

} // namespace platform
