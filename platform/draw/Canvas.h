// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A persistent backing image with the drawing state of a window or picture area: fore colour,
// fill colour and style, font, current point. Every drawing call goes into the image; the
// owner repaints the screen from it, and only the part whose pixels changed since the last
// refresh: every drawing call records the pixels it really changed.
// A canvas holds pixels only as far right and down as something has drawn: beyond that it is the
// back colour, and its image reaches from (0, 0) to the edges of what was drawn. A canvas that
// nothing has drawn on holds no image at all. The clock's window behind its dial is never drawn
// on; in the digital face it holds the panel's pixels and not the white around it.
// A canvas can also be stowed while it is not shown: its image is packed and unpacked again at
// the next call that reads or draws, with every pixel as it was.
#include "ChangeRecord.h"
#include "Color.h"
#include "PixelRect.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

class QImage;
class QFont;

namespace platform {

class TextInkCache;

class Canvas {
  public:
    Canvas(int width, int height, Color back);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int ImageWidth() const;
    int ImageHeight() const;
    // Grows the image (never shrinks it), keeping what is drawn; new pixels take the back colour.
    void EnsureSize(int width, int height);

    // Drawing state.
    Color ForeColor = vbBlack;
    Color FillColor = vbBlack;
    bool FillSolid = false;
    double CurrentX = 0;
    double CurrentY = 0;
    Color BackColor() const { return back_; }
    // Setting the back colour clears the whole image to it.
    void SetBackColor(Color c);
    // The font for Print: a face name ("" is the default user-interface face), a size in points
    // (meant at 96 dots per inch) and the weight.
    void SetFont(const std::string& face, double points, bool bold);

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

    Color Point(int x, int y) const;
    // The image of the whole canvas, made or widened now as needed.
    const QImage& Image() const;
    // Writable access counts as drawing: whoever asks for it may change any pixel.
    QImage& Image();
    // True while the canvas holds no image: nothing has drawn on it since it was made or last
    // cleared by a new back colour, and every pixel is the back colour. Whoever shows the
    // canvas may fill with the back colour instead.
    bool Blank() const { return !image_ && stowed_.isEmpty(); }
    // The image of the part drawn so far, from (0, 0); the rest of the canvas is the back
    // colour. Null while the canvas is blank. Whoever shows the canvas paints from it.
    const QImage* Drawn() const;

    // Packs the image away for a while that nobody shows or reads it (a picture area that is
    // hidden); it costs a small part of its size until the next call that needs it.
    void Stow();
    bool Stowed() const { return !stowed_.isEmpty(); }

    // Counts every call that may have changed a pixel. A caller that remembers the count
    // after drawing knows, while it is unchanged, that the image still holds that drawing.
    unsigned long long Generation() const { return generation_; }

    // The part that changed since the last call, which a refresh puts on the screen.
    PixelRect TakeDirty();

    // How many canvases (backing images) exist, for the soak tests.
    static long Live() { return live_; }

  private:
    void MarkAllDirty();
    // The image of the whole canvas, made (all back colour) or unpacked.
    QImage& Pixels() const;
    // The image, widened to reach at least x1 columns and y1 rows (within the canvas).
    QImage& Cover(int x1, int y1) const;
    // Unpacks a stowed image; nothing for one that is not stowed.
    void Unstow() const;
    // The font's face, key and ascent, resolved at the first text drawn: a canvas that prints
    // nothing never loads a font.
    void ResolveFont();

    int width_;
    int height_;
    mutable std::unique_ptr<QImage> image_;
    // The stowed image's pixels, compressed; empty while the image is not stowed.
    mutable QByteArray stowed_;
    int stowedW_ = 0, stowedH_ = 0;
    std::unique_ptr<TextInkCache> printCache_;
    std::unique_ptr<QFont> font_;
    int fontAscent_ = 0;
    bool fontResolved_ = false;
    std::string fontFace_;
    std::string fontKey_;
    double fontPoints_ = 0;
    bool fontBold_ = false;
    Color back_;
    ChangeRecord dirty_;
    unsigned long long generation_ = 0;
    static inline long live_ = 0;
};

} // namespace platform
