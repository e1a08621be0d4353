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
    : image_(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)),
      font_(std::make_unique<QFont>()), back_(back) {
    ++live_;
    image_->fill(QColor::fromRgb(0xFF000000u | back));
    SetFont("", 9, false);
    MarkAllDirty();
}

Canvas::~Canvas() {
    --live_;
}

int Canvas::ImageWidth() const {
    return image_->width();
}
int Canvas::ImageHeight() const {
    return image_->height();
}

void Canvas::EnsureSize(int width, int height) {
    if (width <= image_->width() && height <= image_->height()) return;
    ++generation_;
    QImage grown(std::max(width, image_->width()), std::max(height, image_->height()), QImage::Format_RGB32);
    grown.fill(QColor::fromRgb(0xFF000000u | back_));
    RasterCopy(grown, 0, 0, image_->width(), image_->height(), *image_, 0, 0);
    *image_ = std::move(grown);
    MarkAllDirty();
}

void Canvas::SetBackColor(Color c) {
    ++generation_;
    back_ = c;
    // Cleared row by row, so that only the pixels that take a new colour count as changed.
    for (int y = 0; y < image_->height(); ++y)
        RasterRun(*image_, y, 0, image_->width(), c, dirty_.Target());
}

void Canvas::SetFont(const std::string& face, double points, bool bold) {
    // The same font asked for again (every tick of the digital face) costs nothing.
    if (fontSet_ && face == fontFace_ && points == fontPoints_ && bold == fontBold_) return;
    fontSet_ = true, fontFace_ = face, fontPoints_ = points, fontBold_ = bold;
    *font_ = MakeFont(face, points, bold);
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
    RasterLine(*image_, x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::FillBox(double x1, double y1, double x2, double y2, Color c) {
    ++generation_;
    RasterFillBox(*image_, x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::Circle(double cx, double cy, double r, Color c) {
    ++generation_;
    RasterCircle(*image_, cx, cy, r, c, dirty_.Target());
}

void Canvas::RoundRect(int l, int t, int r, int b, int w, int h) {
    ++generation_;
    RasterRoundRect(*image_, l, t, r, b, w, h, ForeColor, FillSolid, FillColor, dirty_.Target());
}

void Canvas::Print(const std::string& text) {
    ++generation_;
    const int x = PixelOf(CurrentX), y = PixelOf(CurrentY);
    if (!printCache_) printCache_ = std::make_unique<TextInkCache>();
    const TextInk& c = printCache_->Of(*font_, fontKey_, fontAscent_, text);
    // Only the glyphs' pixels are painted; the background between them stays as it was.
    for (const Span& s : c.ink)
        RasterRun(*image_, y + s.y, x + s.x0, x + s.x1, ForeColor, dirty_.Target());
    CurrentY = y + c.lineHeight;
}

void Canvas::CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    ++generation_;
    RasterCopy(*image_, dx, dy, w, h, *src.image_, sx, sy, dirty_.Target());
}

void Canvas::SetPicture(const QImage& picture) {
    ++generation_;
    image_->fill(QColor::fromRgb(0xFF000000u | back_));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    RasterCopy(*image_, 0, 0, rgb.width(), rgb.height(), rgb, 0, 0);
    MarkAllDirty();
}

Color Canvas::Point(int x, int y) const {
    return RasterPixel(*image_, x, y);
}
const QImage& Canvas::Image() const {
    return *image_;
}
QImage& Canvas::Image() {
    ++generation_;
    return *image_;
}

PixelRect Canvas::TakeDirty() {
    // The pixels that drawing really changed since the last refresh: the analog sweep paints
    // white over white and changes nothing, the date band is cleared and printed anew only
    // where its pixels differ.
    return dirty_.Take(image_->width(), image_->height());
}

void Canvas::MarkAllDirty() {
    dirty_.All(image_->width(), image_->height());
}

} // namespace platform
