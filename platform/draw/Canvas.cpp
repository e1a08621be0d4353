#include "Canvas.h"

#include "Blit.h"
#include "Lines.h"
#include "Shapes.h"
#include "TextFont.h"
#include "TextInk.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace platform {

Canvas::Canvas(int width, int height, Color back)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), font_(std::make_unique<QFont>()),
      back_(back) {
    ++live_;
    SetFont("", 9, false);
    MarkAllDirty();
}

Canvas::~Canvas() {
    --live_;
}

int Canvas::ImageWidth() const {
    return width_;
}
int Canvas::ImageHeight() const {
    return height_;
}

QImage& Canvas::Pixels() const {
    if (!image_) {
        image_ = std::make_unique<QImage>(width_, height_, QImage::Format_RGB32);
        image_->fill(QColor::fromRgb(0xFF000000u | back_));
    }
    return *image_;
}

void Canvas::EnsureSize(int width, int height) {
    if (width <= width_ && height <= height_) return;
    ++generation_;
    const int w = std::max(width, width_), h = std::max(height, height_);
    if (image_) {
        QImage grown(w, h, QImage::Format_RGB32);
        grown.fill(QColor::fromRgb(0xFF000000u | back_));
        RasterCopy(grown, 0, 0, width_, height_, *image_, 0, 0);
        *image_ = std::move(grown);
    }
    width_ = w, height_ = h;
    MarkAllDirty();
}

void Canvas::SetBackColor(Color c) {
    ++generation_;
    const bool changes = c != back_;
    back_ = c;
    if (!image_) {
        // Every pixel is the back colour: all of them change, or none does.
        if (changes) MarkAllDirty();
        return;
    }
    // Cleared row by row, so that only the pixels that take a new colour count as changed.
    for (int y = 0; y < height_; ++y)
        RasterRun(*image_, y, 0, width_, c, dirty_.Target());
}

void Canvas::SetFont(const std::string& face, double points, bool bold) {
    // The same font asked for again (every tick of the digital face) costs nothing.
    if (face == fontFace_ && points == fontPoints_ && bold == fontBold_) return;
    fontFace_ = face, fontPoints_ = points, fontBold_ = bold;
    fontResolved_ = false;
}

void Canvas::ResolveFont() {
    if (fontResolved_) return;
    fontResolved_ = true;
    *font_ = MakeFont(fontFace_, fontPoints_, fontBold_);
    fontKey_ = font_->key().toStdString();
    // The text's top-left corner is the top of its line: the baseline lies the font's ascent
    // below it, rounded down, so a 12-pixel face keeps its ink within 12 rows.
    fontAscent_ = int(std::floor(QFontMetricsF(*font_).ascent()));
}

void Canvas::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, ForeColor);
}

void Canvas::Line(double x1, double y1, double x2, double y2, Color c) {
    ++generation_;
    RasterLine(Pixels(), x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::FillBox(double x1, double y1, double x2, double y2, Color c) {
    ++generation_;
    RasterFillBox(Pixels(), x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::Circle(double cx, double cy, double r, Color c) {
    ++generation_;
    RasterCircle(Pixels(), cx, cy, r, c, dirty_.Target());
}

void Canvas::RoundRect(int l, int t, int r, int b, int w, int h) {
    ++generation_;
    RasterRoundRect(Pixels(), l, t, r, b, w, h, ForeColor, FillSolid, FillColor, dirty_.Target());
}

void Canvas::Print(const std::string& text) {
    ++generation_;
    const int x = PixelOf(CurrentX), y = PixelOf(CurrentY);
    ResolveFont();
    if (!printCache_) printCache_ = std::make_unique<TextInkCache>();
    const TextInk& c = printCache_->Of(*font_, fontKey_, fontAscent_, text);
    // Only the glyphs' pixels are painted; the background between them stays as it was.
    QImage& img = Pixels();
    for (const Span& s : c.ink)
        RasterRun(img, y + s.y, x + s.x0, x + s.x1, ForeColor, dirty_.Target());
    CurrentY = y + c.lineHeight;
}

void Canvas::CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    ++generation_;
    if (!src.image_) {
        // A blank source is its back colour throughout: the copy is a fill of the part of the
        // block that lies on both canvases, and leaves the source without an image.
        if (!image_ && src.back_ == back_) return;
        for (int j = 0; j < h; ++j) {
            const int ty = dy + j, fy = sy + j;
            if (ty < 0 || ty >= height_ || fy < 0 || fy >= src.height_) continue;
            const int x0 = std::max({0, -dx, -sx}), x1 = std::min({w, width_ - dx, src.width_ - sx});
            if (x0 < x1) RasterRun(Pixels(), ty, dx + x0, dx + x1, src.back_, dirty_.Target());
        }
        return;
    }
    RasterCopy(Pixels(), dx, dy, w, h, *src.image_, sx, sy, dirty_.Target());
}

void Canvas::SetPicture(const QImage& picture) {
    ++generation_;
    Pixels().fill(QColor::fromRgb(0xFF000000u | back_));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    RasterCopy(*image_, 0, 0, rgb.width(), rgb.height(), rgb, 0, 0);
    MarkAllDirty();
}

Color Canvas::Point(int x, int y) const {
    if (!image_) return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0 : back_;
    return RasterPixel(*image_, x, y);
}
const QImage& Canvas::Image() const {
    return Pixels();
}
QImage& Canvas::Image() {
    ++generation_;
    return Pixels();
}

PixelRect Canvas::TakeDirty() {
    // The pixels that drawing really changed since the last refresh: the analog sweep paints
    // white over white and changes nothing, the date band is cleared and printed anew only
    // where its pixels differ.
    return dirty_.Take(width_, height_);
}

void Canvas::MarkAllDirty() {
    dirty_.All(width_, height_);
}

} // namespace platform
