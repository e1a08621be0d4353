// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What a window or picture area draws with: the drawing state (fore colour, fill colour and
// style, font, current point) over a persistent image (CanvasImage: pixels only as far as
// something has drawn). Every drawing call goes into the image; the owner repaints the screen
// from it, and only the part whose pixels changed since the last refresh: every drawing call
// records the pixels it really changed. Reading the image never counts as drawing.
#include "CanvasImage.h"
#include "ChangeRecord.h"
#include "Color.h"
#include "PixelRect.h"
#include "TextFont.h"

#include <memory>
#include <string>

class QImage;

namespace platform {

class TextInkCache;

class Canvas {
  public:
    Canvas(int width, int height, Color back);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    // Grows the canvas (never shrinks it), keeping what is drawn; new pixels take the back colour.
    void EnsureSize(int width, int height);

    // Drawing state.
    Color ForeColor = vbBlack;
    Color FillColor = vbBlack;
    bool FillSolid = false;
    double CurrentX = 0;
    double CurrentY = 0;
    Color BackColor() const { return pixels_.Back(); }
    // Setting the back colour clears the whole image to it.
    void SetBackColor(Color c);
    // The font for Print: a face name ("" is the default user-interface face), a size in points
    // (meant at 96 dots per inch) and the weight.
    void SetFont(const std::string& face, double points, bool bold) { font_.Choose(face, points, bold); }

    // Lines between real points, both ends included, in the fore colour or a given one.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, Color c);
    // A filled box, both corners included.
    void FillBox(double x1, double y1, double x2, double y2, Color c);
    // A one-pixel circle outline.
    void Circle(double cx, double cy, double r, Color c);
    // A rounded rectangle [l, r) x [t, b) with corner ellipse w x h: the outline in the fore
    // colour, filled with the fill colour when the fill is solid.
    void RoundRect(int l, int t, int r, int b, int w, int h);
    // Text in the fore colour with its top-left corner at the current point, without a
    // background of its own.
    void Print(const std::string& text);
    // Copies a block of another canvas's image into this one.
    void CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
    // Replaces the image content with a picture, placed at (0, 0) over the back colour.
    void SetPicture(const QImage& picture);

    // Reading (see CanvasImage): one pixel, the part drawn so far (which the screen is painted
    // from) and the whole canvas as one image.
    Color Point(int x, int y) const { return pixels_.Point(x, y); }
    const QImage* Drawn() const { return pixels_.Drawn(); }
    const QImage& Image() const { return pixels_.Whole(); }
    // True while the canvas holds no image: nothing has drawn on it since it was made or last
    // cleared by a new back colour, and every pixel is the back colour. Whoever shows the
    // canvas may fill with the back colour instead.
    bool Blank() const { return !pixels_.Drawn(); }

    // Counts every call that may have changed a pixel. A caller that remembers the count
    // after drawing knows, while it is unchanged, that the image still holds that drawing.
    unsigned long long Generation() const { return generation_; }

    // The part that changed since the last call, which a refresh puts on the screen.
    PixelRect TakeDirty();

  private:
    void MarkAllDirty();

    CanvasImage pixels_;
    PrintFont font_;
    std::unique_ptr<TextInkCache> printCache_;
    ChangeRecord dirty_;
    unsigned long long generation_ = 0;
};

} // namespace platform
