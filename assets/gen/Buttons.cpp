// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The pictures of the calendar's four buttons: black shapes on the button grey.
#include "Drawings.h"

#include <array>

namespace assetgen {

namespace {

const QRgb Face = qRgb(192, 192, 192);
const QRgb Ink = qRgb(0, 0, 0);

void Run(QImage& img, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
        img.setPixel(x, y, Ink);
}

} // namespace

QImage MakePrevButton() {
    QImage img = Blank24(15, 15, Face);
    // Rows 1 to 13: each run ends at column 12; the tip is column 1 of row 7.
    constexpr std::array<int, 13> starts{12, 10, 8, 6, 4, 2, 1, 2, 4, 6, 8, 10, 12};
    for (int i = 0; i < int(starts.size()); ++i)
        Run(img, i + 1, starts[std::size_t(i)], 12);
    return img;
}

QImage MakeNextButton() {
    QImage img = Blank24(15, 15, Face);
    // Rows 0 to 14: each run starts at column 0; the tip is column 12 of row 7.
    constexpr std::array<int, 15> lengths{1, 2, 4, 6, 8, 10, 12, 13, 12, 10, 8, 6, 4, 2, 1};
    for (int i = 0; i < int(lengths.size()); ++i)
        Run(img, i, 0, lengths[std::size_t(i)] - 1);
    return img;
}

QImage MakeGoButton() {
    QImage img = Blank24(32, 15, Face);
    // clang-format off
    // The G's mouth is rows 6 and 7 on its right; its bar reaches in at rows 8 and 9.
    const Pattern g{
        "..#####..",
        ".#######.",
        "##.....##",
        "##.....##",
        "##.......",
        "##.......",
        "##....###",
        "##....###",
        "##.....##",
        "##.....##",
        ".#######.",
        "..#####..",
    };
    const Pattern o{
        "..####..",
        ".######.",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
        ".######.",
        "..####..",
    };
    // clang-format on
    Stamp(img, 6, 2, g, Ink);
    Stamp(img, 17, 2, o, Ink);
    return img;
}

QImage MakeCloseButton() {
    QImage img = Blank24(10, 10, Face);
    // clang-format off
    const Pattern x{
        "##....##",
        "###..###",
        ".######.",
        "..####..",
        "..####..",
        ".######.",
        "###..###",
        "##....##",
    };
    // clang-format on
    Stamp(img, 1, 1, x, Ink);
    return img;
}

} // namespace assetgen
