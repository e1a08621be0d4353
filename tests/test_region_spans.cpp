// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The two window shapes as rows of pixels: the right and bottom edges are excluded, both are
// symmetric, an ellipse holds the pixels whose centres lie inside it, and a rounded
// rectangle's corners are the quarters of an ellipse whose width and height are the corner
// sizes (diameters, not radii).
#include "platform/WinApi.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Box {
    const char* name;
    int l, t, r, b;
};

// The main window's dial and digital face, the calendar, and small, odd and thin boxes.
const Box Boxes[] = {
    {"dial", 4, 23, 104, 122},    {"digital face", 3, 22, 143, 72}, {"calendar", 3, 22, 223, 192},
    {"4 x 4", 0, 0, 4, 4},        {"odd 7 x 5", 10, 20, 17, 25},    {"thin 40 x 3", 0, 0, 40, 3},
    {"tall 3 x 40", 5, 5, 8, 45}, {"one pixel", 2, 2, 3, 3},
};

// Row widths by row, with a check that each row is one run inside the box.
std::map<int, int> Widths(const Region& rg, const Box& box) {
    std::map<int, int> w;
    for (const Span& s : rg.Spans()) {
        EXPECT_GE(s.x0, box.l);
        EXPECT_LE(s.x1, box.r);
        EXPECT_GE(s.y, box.t);
        EXPECT_LT(s.y, box.b);
        EXPECT_LT(s.x0, s.x1);
        EXPECT_FALSE(w.count(s.y)) << "row " << s.y << " twice";
        w[s.y] = s.x1 - s.x0;
    }
    return w;
}

// A shape is symmetric about both centre lines of its box.
void ExpectSymmetric(const Region& rg, const Box& box) {
    std::map<int, Span> rows;
    for (const Span& s : rg.Spans())
        rows[s.y] = s;
    for (const auto& [y, s] : rows) {
        EXPECT_EQ(s.x0 - box.l, box.r - s.x1) << "row " << y;
        const int mirror = box.t + box.b - 1 - y;
        ASSERT_TRUE(rows.count(mirror)) << "row " << y << " has no mirror row " << mirror;
        EXPECT_EQ(rows[mirror].x0, s.x0);
        EXPECT_EQ(rows[mirror].x1, s.x1);
    }
}

TEST(RegionSpans, AnEllipseHoldsThePixelsWhoseCentresLieInside) {
    for (const Box& box : Boxes) {
        SCOPED_TRACE(box.name);
        const Region rg = CreateEllipticRgn(box.l, box.t, box.r, box.b);
        const double cx = (box.l + box.r) / 2.0, cy = (box.t + box.b) / 2.0;
        const double a = (box.r - box.l) / 2.0, b = (box.b - box.t) / 2.0;
        // One pixel around the box too: nothing outside it belongs to the shape.
        for (int y = box.t - 1; y <= box.b; ++y)
            for (int x = box.l - 1; x <= box.r; ++x) {
                const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
                EXPECT_EQ(rg.Contains(x, y), u * u + v * v < 1.0) << "(" << x << ", " << y << ")";
            }
        Widths(rg, box);
        ExpectSymmetric(rg, box);
        // The widest rows reach both side edges, and the shape reaches the top and the bottom
        // row but no further: right and bottom are excluded.
        EXPECT_EQ(rg.Bounds().l, box.l);
        EXPECT_EQ(rg.Bounds().r, box.r);
        EXPECT_EQ(rg.Bounds().t, box.t);
        EXPECT_EQ(rg.Bounds().b, box.b);
    }
}

TEST(RegionSpans, RowWidthsOfSmallEllipsesAndTheDial) {
    // Worked by hand from the pixel centres. A 4 x 4 circle: rows at 1.5 and 0.5 from the
    // centre hold the centres within 1.32 and 1.94 of it.
    EXPECT_EQ(Widths(CreateEllipticRgn(0, 0, 4, 4), Boxes[3]),
              (std::map<int, int>{{0, 2}, {1, 4}, {2, 4}, {3, 2}}));
    // 7 x 5: the rows 2 away from the middle one lie at 0.8 of the half-height, which leaves
    // the centres within 0.6 * 3.5 = 2.1 of the middle: 5 pixels; the rows 1 away hold all 7.
    const Box odd = Boxes[4];
    EXPECT_EQ(Widths(CreateEllipticRgn(odd.l, odd.t, odd.r, odd.b), odd),
              (std::map<int, int>{{20, 5}, {21, 7}, {22, 7}, {23, 7}, {24, 5}}));
    // The dial, 100 x 99 from (4, 23): its top row lies 49 rows above the middle one, where
    // sqrt(1 - (49 / 49.5)^2) * 50 = 7.09 leaves the centres of 14 pixels inside.
    const Box dial = Boxes[0];
    const auto w = Widths(CreateEllipticRgn(dial.l, dial.t, dial.r, dial.b), dial);
    EXPECT_EQ(w.at(23), 14);
    EXPECT_EQ(w.at(121), 14);
    EXPECT_EQ(w.at(72), 100);
}

TEST(RegionSpans, RoundedCornersAreQuartersOfTheCornerEllipse) {
    struct Case {
        Box box;
        int w, h;
    };
    const Case cases[] = {
        {Boxes[1], 30, 30}, // the digital face's corner size
        {Boxes[2], 30, 30}, // the calendar's
        {{"10 x 10, corner 4 x 4", 0, 0, 10, 10}, 4, 4},
        {{"wide corners", 0, 0, 60, 30}, 20, 8},
        {{"odd corners", 5, 5, 45, 35}, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.name);
        const Region rg = CreateRoundRectRgn(c.box.l, c.box.t, c.box.r, c.box.b, c.w, c.h);
        const auto widths = Widths(rg, c.box);
        ExpectSymmetric(rg, c.box);
        // The corner ellipse in the top-left corner of the box: each of its upper rows cuts
        // the rounded rectangle's row by the same amount on the left.
        const Region corner = CreateEllipticRgn(c.box.l, c.box.t, c.box.l + c.w, c.box.t + c.h);
        for (const Span& s : corner.Spans()) {
            if (s.y >= c.box.t + c.h / 2) break;
            ASSERT_TRUE(widths.count(s.y));
            EXPECT_EQ(c.box.r - c.box.l - widths.at(s.y), 2 * (s.x0 - c.box.l)) << "row " << s.y;
        }
        // Below the corners every row is whole.
        for (int y = c.box.t + (c.h + 1) / 2; y < c.box.b - (c.h + 1) / 2; ++y)
            EXPECT_EQ(widths.at(y), c.box.r - c.box.l) << "row " << y;
    }
    // Worked by hand: in a 10 x 10 box a 4 x 4 corner takes one pixel off the ends of the top
    // and bottom rows, no more.
    const Box ten{"10 x 10", 0, 0, 10, 10};
    std::map<int, int> expected;
    for (int y = 0; y < 10; ++y)
        expected[y] = y == 0 || y == 9 ? 8 : 10;
    EXPECT_EQ(Widths(CreateRoundRectRgn(0, 0, 10, 10, 4, 4), ten), expected);
}

TEST(RegionSpans, ACornerAsLargeAsTheBoxIsTheEllipse) {
    // Corner sizes are the ellipse's width and height: corners the size of the whole box leave
    // the ellipse inscribed in it.
    for (const Box& box : Boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(CreateRoundRectRgn(box.l, box.t, box.r, box.b, box.r - box.l, box.b - box.t),
                  CreateEllipticRgn(box.l, box.t, box.r, box.b));
    }
}

} // namespace
