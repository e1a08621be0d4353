// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The pictures of the calendar's four buttons: black shapes on the button grey.
#include "Drawings.h"

#include <array>
#include <initializer_list>

namespace assetgen {

namespace {

const QRgb Face = qRgb(192, 192, 192);
const QRgb Ink = qRgb(0, 0, 0);

void Run(QImage& img, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
        img.setPixel(x, y, Ink);
}

// A pattern and where its top-left corner lies on the button.
struct Placed {
    int x, y;
    const Pattern& rows;
};

// A w x h button with the patterns stamped on it in ink.
QImage ButtonOf(int w, int h, std::initializer_list<Placed> patterns) {
    QImage img = Blank24(w, h, Face);
    for (const Placed& p : patterns)
        Stamp(img, p.x, p.y, p.rows, Ink);
    return img;
}

// clang-format off
// The G's mouth is rows 6 and 7 on its right; its bar reaches in at rows 8 and 9.
const Pattern LetterG{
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
const Pattern LetterO{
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
const Pattern Cross{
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
    return ButtonOf(32, 15, {{6, 2, LetterG}, {17, 2, LetterO}});
}

QImage MakeCloseButton() {
    return ButtonOf(10, 10, {{1, 1, Cross}});
}

} // namespace assetgen
