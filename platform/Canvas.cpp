/*
 * Draws on an in-memory RGB32 image that lasts between repaints. Drawing calls change its pixels
 * through the Raster functions or a QPainter and then widen dirty_, the one rectangle that covers
 * the changes. TakeDirty returns that rectangle and empties it, so whoever takes it has to show
 * it. ForeColor, the fill settings, the font and the current point carry over from call to call.
 */
#include "Canvas.h"

#include "Fonts.h"
#include "Raster.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

// Edges are half-open: r and b lie one past the last pixel. An empty rectangle is replaced, not
// merged, or its old corner would be drawn into the result.
void PixelRect::Unite(int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    if (Empty()) {
        l = x0, t = y0, r = x1, b = y1;
        return;
    }
    l = std::min(l, x0), t = std::min(t, y0), r = std::max(r, x1), b = std::max(b, y1);
}

// A zero or negative size becomes 1 x 1, since a QImage without pixels is a null image.
Canvas::Canvas(int width, int height, Color back)
    : image_(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)),
      font_(std::make_unique<QFont>()), back_(back) {
    image_->fill(QColor::fromRgb(0xFF000000u | back));
    SetFont("", 9, false);
    MarkAllDirty();
}

Canvas::~Canvas() = default;

int Canvas::ImageWidth() const { return image_->width(); }
int Canvas::ImageHeight() const { return image_->height(); }

// Grows only, and keeps what was drawn at the top left: a request for 50 x 200 on a 100 x 100
// image gives 100 x 200.
void Canvas::EnsureSize(int width, int height) {
    if (width <= image_->width() && height <= image_->height()) return;
    QImage grown(std::max(width, image_->width()), std::max(height, image_->height()), QImage::Format_RGB32);
    grown.fill(QColor::fromRgb(0xFF000000u | back_));
    RasterCopy(grown, 0, 0, image_->width(), image_->height(), *image_, 0, 0);
    *image_ = std::move(grown);
    MarkAllDirty();
}

// Wipes everything drawn so far, so it has to come before the drawing that goes on top.
void Canvas::SetBackColor(Color c) {
    back_ = c;
    image_->fill(QColor::fromRgb(0xFF000000u | c));
    MarkAllDirty();
}

void Canvas::SetFont(const std::string& face, double points, bool bold) {
    // The same font asked for again (every tick of the digital face) costs nothing.
    if (fontSet_ && face == fontFace_ && points == fontPoints_ && bold == fontBold_) return;
    fontSet_ = true, fontFace_ = face, fontPoints_ = points, fontBold_ = bold;
    *font_ = MakeFont(face, points, bold);
    // The text's top-left corner is the top of its line: the baseline lies the font's ascent
    // below it, rounded down, so a 12-pixel face keeps its ink within 12 rows.
    fontAscent_ = int(std::floor(QFontMetricsF(*font_).ascent()));
}

void Canvas::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

void Canvas::Line(double x1, double y1, double x2, double y2, Color c) {
    RasterLine(*image_, x1, y1, x2, y2, c);
    const int a = PixelOf(x1), b = PixelOf(x2), p = PixelOf(y1), q = PixelOf(y2);
    // A line may run either way, hence min and max; the + 1 takes in the end pixel: (49, 49) to
    // (52, 19) marks columns 49..52 and rows 19..49.
    dirty_.Unite(std::min(a, b), std::min(p, q), std::max(a, b) + 1, std::max(p, q) + 1);
}

void Canvas::FillBox(double x1, double y1, double x2, double y2, Color c) {
    RasterFillBox(*image_, x1, y1, x2, y2, c);
    const int a = PixelOf(x1), b = PixelOf(x2), p = PixelOf(y1), q = PixelOf(y2);
    dirty_.Unite(std::min(a, b), std::min(p, q), std::max(a, b) + 1, std::max(p, q) + 1);
}

void Canvas::Circle(double cx, double cy, double r, Color c) {
    RasterCircle(*image_, cx, cy, r, c);
    const int x = PixelOf(cx), y = PixelOf(cy), rr = int(std::lround(r));
    dirty_.Unite(x - rr, y - rr, x + rr + 1, y + rr + 1);
}

void Canvas::RoundRect(int l, int t, int r, int b, int w, int h) {
    RasterRoundRect(*image_, l, t, r, b, w, h, ForeColor, FillSolid, FillColor);
    dirty_.Unite(l, t, r, b);
}

void Canvas::Print(const std::string& text) {
    const QString s = QString::fromStdString(text);
    QPainter p(image_.get());
    p.setFont(*font_);
    p.setPen(QColor::fromRgb(0xFF000000u | ForeColor));
    const int x = PixelOf(CurrentX), y = PixelOf(CurrentY);
    p.drawText(QPoint(x, y + fontAscent_), s);
    const QFontMetrics fm(*font_);
    const QRect box = fm.boundingRect(s).translated(x, y + fontAscent_);
    // QRect's right() and bottom() are the last pixels inside, so + 2 leaves one pixel of margin
    // before the open edge, as - 1 does on the other sides.
    dirty_.Unite(box.left() - 1, box.top() - 1, box.right() + 2, box.bottom() + 2);
    // CurrentX stays, so the next Print starts one line lower at the same column.
    CurrentY = y + fm.height();
}

void Canvas::CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    RasterCopy(*image_, dx, dy, w, h, *src.image_, sx, sy);
    dirty_.Unite(dx, dy, dx + w, dy + h);
}

void Canvas::SetPicture(const QImage& picture) {
    image_->fill(QColor::fromRgb(0xFF000000u | back_));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    RasterCopy(*image_, 0, 0, rgb.width(), rgb.height(), rgb, 0, 0);
    MarkAllDirty();
}

Color Canvas::Point(int x, int y) const { return RasterPixel(*image_, x, y); }
const QImage& Canvas::Image() const { return *image_; }
// Pixels written through this reference are not added to dirty_.
QImage& Canvas::Image() { return *image_; }

PixelRect Canvas::TakeDirty() {
    PixelRect d = dirty_;
    dirty_ = PixelRect{};
    return d;
}

void Canvas::MarkAllDirty() { dirty_.Unite(0, 0, image_->width(), image_->height()); }

} // namespace platform
