// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The drawings of every picture the program embeds. Each function builds one image from
// nothing but integer pixel rules, so running the generator twice writes identical files.
#include <QImage>

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// A glyph or small shape as rows of text: '#' is ink, anything else is left alone.
using Pattern = std::vector<std::string_view>;

// Paints the '#' cells of `rows` in `ink` with the pattern's top-left corner at (x, y).
void Stamp(QImage& img, int x, int y, const Pattern& rows, QRgb ink);

// A w x h picture in 24-bit colour, filled with `background`.
QImage Blank24(int w, int h, QRgb background);

// A w x h picture with an alpha channel, fully transparent.
QImage BlankTransparent(int w, int h);

QImage MakeDial();
QImage MakeDigitStrip();
QImage MakePrevButton();
QImage MakeNextButton();
QImage MakeGoButton();
QImage MakeCloseButton();
QImage MakeClockIcon();
QImage MakeCalendarIcon();

// The desktop's icon of the program, `size` pixels square, and the same drawing as SVG; the
// sizes are those the package installs into the icon theme.
inline constexpr int DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QImage MakeDesktopIcon(int size);
std::string DesktopIconSvg();

} // namespace assetgen
