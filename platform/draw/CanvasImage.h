// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The pixels of a canvas: an image that holds pixels only as far right and down as something
// has drawn, from (0, 0); beyond that every pixel is the back colour. An image that nothing has
// drawn on holds no pixels at all. The clock's window behind its dial is never drawn on; in the
// digital face it holds the panel's pixels and not the white around it.
#include "Color.h"
#include "PixelRect.h"

#include <memory>

class QImage;

namespace platform {

class CanvasImage {
  public:
    CanvasImage(int width, int height, Color back);
    ~CanvasImage();

    int Width() const { return width_; }
    int Height() const { return height_; }
    Color Back() const { return back_; }
    // Grows the size (never shrinks it), keeping what is drawn; the new pixels are the back
    // colour. False when the size already reaches that far.
    bool Grow(int width, int height);
    // Gives every pixel the back colour c, recording in `changed` the pixels that take a new
    // colour. Then nothing is drawn: the pixels are let go.
    void Clear(Color c, PixelRect* changed);
    // Replaces every pixel with the picture at (0, 0) over the back colour.
    void SetPicture(const QImage& picture);

    // Reading.
    // The part drawn so far, from (0, 0); null while nothing is drawn.
    const QImage* Drawn() const { return pixels_.get(); }
    // One pixel; 0 outside the canvas.
    Color Point(int x, int y) const;
    // The whole canvas as one image, the drawn part widened now to all of it: for whoever reads
    // every pixel at once. It costs the canvas's full size from then on.
    const QImage& Whole() const;

    // Writing: the image to draw into, widened now (with the back colour) to reach at least x1
    // columns and y1 rows, within the canvas.
    QImage& DrawInto(int x1, int y1);

  private:
    QImage& Widen(int x1, int y1) const;

    int width_;
    int height_;
    Color back_;
    // Widening changes no pixel the canvas shows, so reading the whole image may widen it.
    mutable std::unique_ptr<QImage> pixels_;
};

} // namespace platform
