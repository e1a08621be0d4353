// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "CanvasImage.h"

#include "Blit.h"

#include <QColor>
#include <QImage>

#include <algorithm>

namespace platform {

CanvasImage::CanvasImage(int width, int height, Color back)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), back_(back) {}

CanvasImage::~CanvasImage() = default;

bool CanvasImage::Grow(int width, int height) {
    if (width <= width_ && height <= height_) return false;
    // The pixels stay as they are: the new ones lie beyond them and are the back colour.
    width_ = std::max(width, width_), height_ = std::max(height, height_);
    return true;
}

void CanvasImage::Clear(Color c, PixelRect* changed) {
    const bool changes = c != back_;
    back_ = c;
    if (!pixels_) {
        // Every pixel is the back colour: all of them change, or none does.
        if (changes) changed->Unite(0, 0, width_, height_);
        return;
    }
    // The drawn pixels that take the new colour count as changed, and all of those beyond
    // them when the colour is new.
    const int iw = pixels_->width(), ih = pixels_->height();
    for (int y = 0; y < ih; ++y)
        RasterRun(*pixels_, y, 0, iw, c, changed);
    if (changes) {
        changed->Unite(iw, 0, width_, ih);
        changed->Unite(0, ih, width_, height_);
    }
    pixels_.reset();
}

void CanvasImage::SetPicture(const QImage& picture) {
    // Nothing of what was drawn before stays.
    pixels_.reset();
    if (picture.isNull()) return;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    RasterCopy(DrawInto(rgb.width(), rgb.height()), 0, 0, rgb.width(), rgb.height(), rgb, 0, 0);
}

Color CanvasImage::Point(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (!pixels_ || x >= pixels_->width() || y >= pixels_->height()) return back_;
    return RasterPixel(*pixels_, x, y);
}

const QImage& CanvasImage::Whole() const {
    return Widen(width_, height_);
}

QImage& CanvasImage::DrawInto(int x1, int y1) {
    return Widen(x1, y1);
}

QImage& CanvasImage::Widen(int x1, int y1) const {
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    const int haveW = pixels_ ? pixels_->width() : 0, haveH = pixels_ ? pixels_->height() : 0;
    const int w = std::max({haveW, x1, 1}), h = std::max({haveH, y1, 1});
    if (!pixels_ || w != haveW || h != haveH) {
        // What lies beyond the image is the back colour, so the grown part starts as that.
        auto grown = std::make_unique<QImage>(w, h, QImage::Format_RGB32);
        grown->fill(QColor::fromRgb(0xFF000000u | back_));
        if (pixels_) RasterCopy(*grown, 0, 0, haveW, haveH, *pixels_, 0, 0);
        pixels_ = std::move(grown);
    }
    return *pixels_;
}

} // namespace platform
