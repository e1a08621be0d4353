// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The analog dial: grey rings and a black rim around (49, 49), numerals at 12, 3, 6 and 9,
// short strokes at the other hours, and a black centre pixel, on white.
#include "Drawings.h"

#include "platform/draw/Blit.h"
#include "platform/draw/Shapes.h"

#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

constexpr int Size = 99;
constexpr int Centre = 49;

struct Ring {
    int radius;
    QRgb colour;
};

// From the inside out; the last one is the rim. The ring of radius 47 is the one the clock
// recolours at run time with the same circle primitive, so only its own circle may carry its
// grey: a gap pixel next to it takes a neighbouring ring's colour instead, or it would stay
// grey inside the coloured ring.
constexpr std::array<Ring, 5> Rings{{
    {45, qRgb(79, 79, 79)},
    {46, qRgb(109, 109, 109)},
    {47, qRgb(154, 154, 154)},
    {48, qRgb(192, 192, 192)},
    {49, qRgb(0, 0, 0)},
}};
constexpr int EdgeRadius = 47;

// The pixels a one-pixel circle of the platform covers, as a mask.
std::vector<bool> CirclePixels(int radius) {
    QImage scratch(Size, Size, QImage::Format_RGB32);
    scratch.fill(0u);
    platform::RasterCircle(scratch, Centre, Centre, radius, platform::vbWhite);
    std::vector<bool> mask(std::size_t(Size * Size), false);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            mask[std::size_t(y * Size + x)] = platform::RasterPixel(scratch, x, y) != 0;
    return mask;
}

// Marks every pixel reachable from the seeds through four-neighbour steps without crossing
// `wall`. A midpoint circle is an eight-connected loop, so it closes off its inside.
std::vector<bool> Reach(const std::vector<bool>& wall, const std::vector<int>& seeds) {
    std::vector<bool> seen(wall.size(), false);
    std::vector<int> todo;
    for (const int p : seeds) {
        if (wall[std::size_t(p)] || seen[std::size_t(p)]) continue;
        seen[std::size_t(p)] = true;
        todo.push_back(p);
    }
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        const int x = p % Size, y = p / Size;
        const std::array<std::array<int, 2>, 4> steps{{{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}};
        for (const auto& [nx, ny] : steps) {
            if (nx < 0 || ny < 0 || nx >= Size || ny >= Size) continue;
            const std::size_t q = std::size_t(ny * Size + nx);
            if (seen[q] || wall[q]) continue;
            seen[q] = true;
            todo.push_back(ny * Size + nx);
        }
    }
    return seen;
}

void DrawRings(QImage& img) {
    std::vector<std::vector<bool>> masks;
    for (const Ring& ring : Rings)
        masks.push_back(CirclePixels(ring.radius));

    // Outside the rim and inside the innermost ring stays white; everything between them
    // belongs to the band. The rim touches all four edges of the picture, which cuts the
    // outside into four corner pieces, so the outside is reached from the whole border.
    std::vector<int> border;
    for (int i = 0; i < Size; ++i) {
        border.insert(border.end(), {i, (Size - 1) * Size + i, i * Size, i * Size + Size - 1});
    }
    const std::vector<bool> outside = Reach(masks.back(), border);
    const std::vector<bool> inside = Reach(masks.front(), {Centre * Size + Centre});

    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const std::size_t p = std::size_t(y * Size + x);
            if (outside[p] || inside[p]) continue;
            // A pixel of a ring's own circle keeps that ring's colour.
            int owner = -1;
            for (std::size_t k = 0; k < Rings.size(); ++k)
                if (masks[k][p]) owner = int(k);
            if (owner < 0) {
                // A gap between two circles of consecutive radii: the nearest ring fills it.
                const double d = std::hypot(x - Centre, y - Centre);
                double best = 1e9;
                for (std::size_t k = 0; k < Rings.size(); ++k) {
                    if (Rings[k].radius == EdgeRadius) continue;
                    const double off = std::abs(d - Rings[k].radius);
                    if (off < best) {
                        best = off;
                        owner = int(k);
                    }
                }
            }
            img.setPixel(x, y, Rings[std::size_t(owner)].colour);
        }
    }
}

// Numerals ten pixels tall with two-pixel stems, drawn as bitmaps so the dial never depends
// on the fonts of the machine.
// clang-format off
const Pattern One{
    "..##",
    ".###",
    "####",
    "..##",
    "..##",
    "..##",
    "..##",
    "..##",
    "..##",
    "..##",
};
const Pattern Two{
    ".#####.",
    "##...##",
    ".....##",
    ".....##",
    "....##.",
    "...##..",
    "..##...",
    ".##....",
    "##.....",
    "#######",
};
const Pattern Three{
    ".#####.",
    "##...##",
    ".....##",
    ".....##",
    "..####.",
    ".....##",
    ".....##",
    ".....##",
    "##...##",
    ".#####.",
};
const Pattern Six{
    "..####.",
    ".##....",
    "##.....",
    "##.....",
    "######.",
    "##...##",
    "##...##",
    "##...##",
    "##...##",
    ".#####.",
};
const Pattern Nine{
    ".#####.",
    "##...##",
    "##...##",
    "##...##",
    "##...##",
    ".######",
    ".....##",
    ".....##",
    "....##.",
    ".####..",
};
// clang-format on

void DrawNumerals(QImage& img) {
    const QRgb ink = qRgb(0, 0, 0);
    Stamp(img, 43, 7, One, ink);
    Stamp(img, 48, 7, Two, ink);
    Stamp(img, 84, 45, Three, ink);
    Stamp(img, 46, 83, Six, ink);
    Stamp(img, 8, 45, Nine, ink);
}

// A short stroke two pixels thick inside the box [x0, x0 + w) x [y0, y0 + h), one of 4 x 6
// (the steep hours 1, 5, 7, 11) or 6 x 4 (the flat hours 2, 4, 8, 10). A rising stroke runs
// from the bottom-left corner to the top-right one, a falling stroke from top-left to
// bottom-right; stepping one pixel every two keeps it close to the true angle of 30 degrees
// off the axis.
void DrawStroke(QImage& img, int x0, int y0, bool steep, bool rising) {
    const QRgb ink = qRgb(0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        const int step = rising ? 2 - i / 2 : i / 2;
        for (int t = 0; t < 2; ++t) {
            if (steep)
                img.setPixel(x0 + step + t, y0 + i, ink);
            else
                img.setPixel(x0 + i, y0 + step + t, ink);
        }
    }
}

void DrawHourStrokes(QImage& img) {
    struct Stroke {
        int x0, y0;
        bool steep, rising;
    };
    // Each lies 36 to 42 pixels out along its hour.
    const std::array<Stroke, 8> strokes{{
        {66, 12, true, true},   // 1
        {80, 28, false, true},  // 2
        {80, 67, false, false}, // 4
        {66, 81, true, false},  // 5
        {29, 81, true, true},   // 7
        {13, 67, false, true},  // 8
        {13, 28, false, false}, // 10
        {29, 12, true, false},  // 11
    }};
    for (const Stroke& s : strokes)
        DrawStroke(img, s.x0, s.y0, s.steep, s.rising);
}

} // namespace

QImage MakeDial() {
    QImage img = Blank24(Size, Size, qRgb(255, 255, 255));
    DrawRings(img);
    DrawNumerals(img);
    DrawHourStrokes(img);
    img.setPixel(Centre, Centre, qRgb(0, 0, 0));
    return img;
}

} // namespace assetgen
