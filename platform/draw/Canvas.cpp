// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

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

namespace {

// The first row or column past what a drawing call at real coordinates up to v can touch, with
// a margin for the rounding of its end points; far-off values are only clipped by the canvas.
int ReachEnd(double v) {
    if (!(v < 1e7)) return 1 << 24;
    if (v < -1e7) return -(1 << 24);
    return int(std::ceil(v)) + 2;
}

} // namespace

QImage& Canvas::Pixels() const {
    return Cover(width_, height_);
}

QImage& Canvas::Cover(int x1, int y1) const {
    Unstow();
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    const int haveW = image_ ? image_->width() : 0, haveH = image_ ? image_->height() : 0;
    const int w = std::max({haveW, x1, 1}), h = std::max({haveH, y1, 1});
    if (!image_ || w != haveW || h != haveH) {
        // What lies beyond the image is the back colour, so the grown part starts as that.
        auto grown = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
        grown->fill(QColor::fromRgb(0xFF000000u | back_));
        if (image_) RasterCopy(*grown, 0, 0, haveW, haveH, *image_, 0, 0);
        image_ = std::move(grown);
    }
    return *image_;
}

const QImage* Canvas::Drawn() const {
    Unstow();
    return image_.get();
}

void Canvas::Stow() {
    if (!image_) return;
    // The fastest compression: the pictures are a few flat colours, and a tenth of the size
    // or less is what matters, not the last bytes.
    stowedW_ = image_->width(), stowedH_ = image_->height();
    stowed_ = qCompress(image_->constBits(), int(image_->sizeInBytes()), 1);
    // qCompress keeps room for the worst case, more than the image itself.
    stowed_.squeeze();
    image_.reset();
}

void Canvas::Unstow() const {
    if (stowed_.isEmpty()) return;
    const QByteArray bits = qUncompress(stowed_);
    stowed_ = QByteArray();
    image_ = std::make_unique<QImage>(stowedW_, stowedH_, QImage::Format_RGB32);
    std::copy_n(bits.cbegin(), std::min<qsizetype>(bits.size(), image_->sizeInBytes()),
                reinterpret_cast<char*>(image_->bits()));
}

void Canvas::EnsureSize(int width, int height) {
    if (width <= width_ && height <= height_) return;
    ++generation_;
    // The image stays as it is: the new pixels lie beyond it and are the back colour.
    width_ = std::max(width, width_), height_ = std::max(height, height_);
    MarkAllDirty();
}

void Canvas::SetBackColor(Color c) {
    ++generation_;
    const bool changes = c != back_;
    back_ = c;
    Unstow();
    if (!image_) {
        // Every pixel is the back colour: all of them change, or none does.
        if (changes) MarkAllDirty();
        return;
    }
    // The image's pixels that take the new colour count as changed, and all of those beyond
    // it when the colour is new. Then the whole canvas is its back colour, and needs no image
    // until something draws again.
    const int iw = image_->width(), ih = image_->height();
    for (int y = 0; y < ih; ++y)
        RasterRun(*image_, y, 0, iw, c, dirty_.Target());
    if (changes) {
        dirty_.Target()->Unite(iw, 0, width_, ih);
        dirty_.Target()->Unite(0, ih, width_, height_);
    }
    image_.reset();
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
    QImage& img = Cover(ReachEnd(std::max(x1, x2)), ReachEnd(std::max(y1, y2)));
    RasterLine(img, x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::FillBox(double x1, double y1, double x2, double y2, Color c) {
    ++generation_;
    QImage& img = Cover(ReachEnd(std::max(x1, x2)), ReachEnd(std::max(y1, y2)));
    RasterFillBox(img, x1, y1, x2, y2, c, dirty_.Target());
}

void Canvas::Circle(double cx, double cy, double r, Color c) {
    ++generation_;
    QImage& img = Cover(ReachEnd(cx + std::fabs(r)), ReachEnd(cy + std::fabs(r)));
    RasterCircle(img, cx, cy, r, c, dirty_.Target());
}

void Canvas::RoundRect(int l, int t, int r, int b, int w, int h) {
    ++generation_;
    QImage& img = Cover(std::max(l, r) + 1, std::max(t, b) + 1);
    RasterRoundRect(img, l, t, r, b, w, h, ForeColor, FillSolid, FillColor, dirty_.Target());
}

void Canvas::Print(const std::string& text) {
    ++generation_;
    const int x = PixelOf(CurrentX), y = PixelOf(CurrentY);
    ResolveFont();
    if (!printCache_) printCache_ = std::make_unique<TextInkCache>();
    const TextInk& c = printCache_->Of(*font_, fontKey_, fontAscent_, text);
    // Only the glyphs' pixels are painted; the background between them stays as it was.
    int right = 0, bottom = 0;
    for (const Span& s : c.ink)
        right = std::max(right, x + s.x1), bottom = std::max(bottom, y + s.y + 1);
    QImage& img = Cover(right, bottom);
    for (const Span& s : c.ink)
        RasterRun(img, y + s.y, x + s.x0, x + s.x1, ForeColor, dirty_.Target());
    CurrentY = y + c.lineHeight;
}

void Canvas::CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    ++generation_;
    Unstow();
    src.Unstow();
    // The block's part that lies on both canvases, in block coordinates.
    const int c0 = std::max({0, -dx, -sx}), c1 = std::min({w, width_ - dx, src.width_ - sx});
    const int r0 = std::max({0, -dy, -sy}), r1 = std::min({h, height_ - dy, src.height_ - sy});
    if (c0 >= c1 || r0 >= r1) return;
    // Of that, the part read from the source's image; the rest of it is the source's back
    // colour, and a fill of that changes nothing beyond this image when both backs agree.
    const int srcW = src.image_ ? src.image_->width() : 0, srcH = src.image_ ? src.image_->height() : 0;
    const int ic1 = std::min(c1, srcW - sx), ir1 = std::min(r1, srcH - sy);
    const bool fillChanges = src.back_ != back_;
    if (fillChanges)
        Cover(dx + c1, dy + r1);
    else if (c0 < ic1 && r0 < ir1)
        Cover(dx + ic1, dy + ir1);
    if (!image_) return;
    QImage& img = *image_;
    for (int j = r0; j < r1; ++j) {
        int fill0 = c0;
        if (j < ir1 && c0 < ic1) {
            RasterCopy(img, dx + c0, dy + j, ic1 - c0, 1, *src.image_, sx + c0, sy + j, dirty_.Target());
            fill0 = ic1;
        }
        if (fill0 < c1) RasterRun(img, dy + j, dx + fill0, dx + c1, src.back_, dirty_.Target());
    }
}

void Canvas::SetPicture(const QImage& picture) {
    ++generation_;
    // The picture over the back colour: the image holds the picture's part of the canvas, and
    // nothing of what was there before.
    stowed_ = QByteArray();
    image_.reset();
    if (!picture.isNull()) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        RasterCopy(Cover(rgb.width(), rgb.height()), 0, 0, rgb.width(), rgb.height(), rgb, 0, 0);
    }
    MarkAllDirty();
}

Color Canvas::Point(int x, int y) const {
    Unstow();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (!image_ || x >= image_->width() || y >= image_->height()) return back_;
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
