// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The digit strip of the digital face: twelve cells of 14 x 19 pixels (the digits 0 to 9, a
// colon and a blank), green seven-segment figures on black, slanted forward.
#include "Drawings.h"

#include <array>
#include <string_view>

namespace assetgen {

namespace {

constexpr int CellW = 14;
constexpr int CellH = 19;
constexpr int Cells = 12;
constexpr int ColonCell = 10;

const QRgb Lit = qRgb(0, 255, 0);
const QRgb Dark = qRgb(0, 0, 0);

// The figure 8 upright, before the slant: each letter names the segment that its pixel belongs to. The bars
// are two pixels thick; the outer corners are cut and the joints left dark, so that the bars
// stand apart the way the lit segments of a real display do.
// clang-format off
constexpr std::array<std::string_view, CellH> Eight{
    "...........",
    "..aaaaaaa..",
    ".f.aaaaa.b.",
    ".ff.....bb.",
    ".ff.....bb.",
    ".ff.....bb.",
    ".ff.....bb.",
    ".ff.....bb.",
    "...ggggg...",
    "...ggggg...",
    ".ee.....cc.",
    ".ee.....cc.",
    ".ee.....cc.",
    ".ee.....cc.",
    ".ee.....cc.",
    ".ee.....cc.",
    ".e.ddddd.c.",
    "..ddddddd..",
    "...........",
};
// clang-format on

constexpr std::array<std::string_view, 10> Figures{
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abcf", "abcdefg", "abcdfg",
};

// How far a row is pushed right: three pixels at the top, none at the bottom. The steps fall
// within the upright bars and between the middle bar and the lower ones, so every horizontal
// bar stays straight and each upright bar breaks once.
int Slant(int y) {
    if (y <= 5) return 3;
    if (y <= 9) return 2;
    if (y <= 12) return 1;
    return 0;
}

void DrawFigure(QImage& img, int cellX, std::string_view lit) {
    for (int y = 0; y < CellH; ++y) {
        const std::string_view row = Eight[std::size_t(y)];
        for (int x = 0; x < int(row.size()); ++x) {
            const char segment = row[std::size_t(x)];
            if (segment != '.' && lit.find(segment) != std::string_view::npos)
                img.setPixel(cellX + x + Slant(y), y, Lit);
        }
    }
}

// Two dots of 2 x 4 pixels, each leaning with the digits by one pixel halfway down.
void DrawColon(QImage& img, int cellX) {
    // clang-format off
    const Pattern dot{
        ".##",
        ".##",
        "##.",
        "##.",
    };
    // clang-format on
    Stamp(img, cellX + 7, 4, dot, Lit);
    Stamp(img, cellX + 5, 12, dot, Lit);
}

} // namespace

QImage MakeDigitStrip() {
    QImage img = Blank24(CellW * Cells, CellH, Dark);
    for (int d = 0; d < int(Figures.size()); ++d)
        DrawFigure(img, CellW * d, Figures[std::size_t(d)]);
    DrawColon(img, CellW * ColonCell);
    // The last cell stays blank: it stands for the hour's missing tens digit.
    return img;
}

} // namespace assetgen
