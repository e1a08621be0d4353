// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Lines at the level of the drawing primitives: a white line erases what a black line drew
// under it. The hands of the dial start at its centre, and every erasure draws the full-length
// line in white along the same ray, so a shorter line from a point must lie wholly under a
// longer one in the same direction, and the same two points must always give the same pixels.
#include "platform/draw/Blit.h"
#include "platform/draw/Lines.h"
#include "platform/draw/Shapes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr Color White = 0xFFFFFF;
constexpr Color Black = 0x000000;
constexpr int Size = 220;

QImage Blank() {
    QImage img(Size, Size, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(0xFF000000u | White));
    return img;
}

std::vector<std::pair<int, int>> BlackPixels(const QImage& img) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (RasterPixel(img, x, y) == Black) out.emplace_back(x, y);
    return out;
}

struct Ray {
    const char* name;
    double x, y;        // the common start
    double angle;       // degrees, clockwise from twelve o'clock as on the dial
    double shortLength; // the shorter line
    double longLength;  // the longer one that must cover it
};

// Steep, shallow, diagonal and axis-parallel rays in every quadrant, from whole and sub-pixel
// starts, with ends that fall on and between pixels.
const Ray Rays[] = {
    {"up", 110, 110, 0, 30, 45},
    {"right", 110, 110, 90, 30, 45},
    {"down", 110, 110, 180, 17, 45},
    {"left", 110, 110, 270, 44, 45},
    {"diagonal down right", 110, 110, 135, 20, 80},
    {"diagonal up left", 110, 110, 315, 20.5, 80.5},
    {"steep", 110, 110, 8, 25, 90},
    {"steep leftwards", 110, 110, 188, 25, 90},
    {"shallow", 110, 110, 84, 25, 90},
    {"shallow leftwards", 110, 110, 264, 25, 90},
    {"one second past", 110, 110, 6, 33, 45},
    {"twenty-two seconds past", 110, 110, 132, 30, 45},
    {"sub-pixel start", 50.3, 49.7, 37, 12.25, 60.6},
    {"start on a pixel edge", 50.5, 50.5, 201, 14.5, 70},
    {"sub-pixel start, steep", 80.75, 120.2, 353, 31.9, 95.1},
    {"short line of one pixel", 110, 110, 60, 0.4, 45},
};

// Draws the two lines of a ray, each on its own image, and returns their pixels.
struct Drawn {
    QImage shorter = Blank(), longer = Blank();
};

Drawn DrawRay(const Ray& r, double shortLength, double longLength) {
    const double rad = r.angle * std::numbers::pi / 180.0;
    const double dx = std::sin(rad), dy = -std::cos(rad);
    Drawn d;
    RasterLine(d.shorter, r.x, r.y, r.x + shortLength * dx, r.y + shortLength * dy, Black);
    RasterLine(d.longer, r.x, r.y, r.x + longLength * dx, r.y + longLength * dy, Black);
    return d;
}

TEST(RasterLines, ALongerLineOnTheSameRayCoversTheShorter) {
    for (const Ray& r : Rays) {
        SCOPED_TRACE(r.name);
        const Drawn d = DrawRay(r, r.shortLength, r.longLength);
        const auto shorter = BlackPixels(d.shorter);
        ASSERT_FALSE(shorter.empty());
        for (const auto& [x, y] : shorter)
            EXPECT_EQ(RasterPixel(d.longer, x, y), Black) << "(" << x << ", " << y << ") is not covered";
    }
}

TEST(RasterLines, EveryHandOfTheDialIsErasedByTheFullLengthLine) {
    // The sixty second positions and every shorter hand length along each, from the dial's
    // centre, the way the faces erase: the same line in white leaves nothing behind. The end
    // points are rounded to single precision, as the dial's point table keeps them.
    for (int second = 0; second < 60; ++second) {
        const double rad = second * 6.0 * std::numbers::pi / 180.0;
        const double dx = std::sin(rad), dy = -std::cos(rad);
        for (double length : {20.0, 25.0, 33.0, 38.5}) {
            SCOPED_TRACE("second " + std::to_string(second) + ", length " + std::to_string(length));
            QImage img = Blank();
            RasterLine(img, 50, 50, float(50 + length * dx), float(50 + length * dy), Black);
            RasterLine(img, 50, 50, float(50 + 45 * dx), float(50 + 45 * dy), White);
            EXPECT_TRUE(BlackPixels(img).empty());
        }
    }
}

TEST(RasterLines, TheSameTwoPointsAlwaysGiveTheSamePixels) {
    for (const Ray& r : Rays) {
        SCOPED_TRACE(r.name);
        const double rad = r.angle * std::numbers::pi / 180.0;
        const double x2 = r.x + r.longLength * std::sin(rad), y2 = r.y - r.longLength * std::cos(rad);
        // Once on a blank image, once over other drawings: the line's pixels do not depend on
        // what lies under it, and the white line drawn again erases exactly the black one.
        QImage first = Blank(), second = Blank();
        RasterFillBox(second, 0, 0, Size - 1, 40, 0x00FF00);
        RasterLine(first, r.x, r.y, x2, y2, Black);
        RasterLine(second, r.x, r.y, x2, y2, Black);
        EXPECT_EQ(BlackPixels(first), BlackPixels(second));
        RasterLine(first, r.x, r.y, x2, y2, White);
        EXPECT_TRUE(BlackPixels(first).empty());
    }
}

} // namespace
