// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Direct pixel access for the primitives of this library; not exported to its users.
#include "platform/draw/Color.h"
#include "platform/draw/PixelRect.h"

#include <QImage>

#include <cstddef>

namespace platform {

// Direct pixel access to one image, clipped to its bounds: the image is detached once, not
// for every pixel.
class PixelWriter {
  public:
    PixelWriter(QImage& img, PixelRect* changed)
        : bits_(img.bits()), stride_(img.bytesPerLine()), w_(img.width()), h_(img.height()),
          changed_(changed) {}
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

} // namespace platform
