// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar's picture: the frame and its panel, the weekday header, the rule and the days
// at their places and in their colours.
#include "CalendarFixture.h"

#include "platform/WinApi.h"

using namespace calendar_test;

namespace {

TEST(CalendarGrid, September2001) {
    CalendarFixture c;
    c.OpenAt(2001, 9, 15);
    const Canvas& pic = c.picture();
    EXPECT_TRUE(Shows(pic, "日  月  火  水  木  金  土", 20, 52, vbBlack));
    // The rule under the header, one pixel high.
    for (int x = 14; x <= 209; ++x) {
        EXPECT_EQ(pic.Point(x, 73), vbBlack) << x;
        EXPECT_EQ(pic.Point(x, 72), Panel) << x;
        EXPECT_EQ(pic.Point(x, 74), Panel) << x;
    }
    struct {
        int day, x, y;
        Color colour;
    } days[] = {{1, 188, 75, Blue},     {2, 20, 89, Red},       {8, 188, 89, Blue},
                {9, 20, 103, Red},      {10, 41, 103, vbBlack}, {15, 181, 103, Blue},
                {17, 41, 117, vbBlack}, {29, 181, 131, Blue},   {30, 13, 145, Red}};
    for (const auto& d : days)
        EXPECT_TRUE(Shows(pic, " " + std::to_string(d.day) + " ", d.x, d.y, d.colour));
    // Six weeks: nothing before the 1st in its week, nothing after the 30th.
    EXPECT_TRUE(EmptyAt(pic, " 1 ", 20, 75));
    EXPECT_TRUE(EmptyAt(pic, " 1 ", 160, 75));
    EXPECT_TRUE(EmptyAt(pic, " 31 ", 41, 145));
}

TEST(CalendarGrid, FrameGreysAndTheFillThatStays) {
    CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    const Canvas& pic = c.picture();
    // Half-way down the left side each outline shows its own grey, then the panel.
    const int greys[9] = {48, 48, 0, 0, 48, 48, 96, 96, 144};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pic.Point(i, 85), RGB(greys[i], greys[i], greys[i])) << i;
    EXPECT_EQ(pic.Point(9, 85), RGB(144, 144, 144));
    EXPECT_EQ(pic.Point(10, 85), Panel);
    EXPECT_EQ(pic.Point(219, 85), RGB(48, 48, 48));
    EXPECT_EQ(pic.Point(220, 85), vbWhite);
    EXPECT_EQ(w.Label1->BackColor(), Panel);
    EXPECT_EQ(w.Label2->BackColor(), Panel);

    // In the frame's rounded corners the outlines do not nest, and the fill of the outer ones
    // shows: white after the Load, the panel's colour from the next drawing on.
    const Region frame = CreateRoundRectRgn(0, 0, 220, 170, 20, 20);
    const Region panel = CreateRoundRectRgn(9, 9, 211, 161, 20, 20);
    auto count = [&](Color colour) {
        int n = 0;
        for (int y = 0; y < 170; ++y)
            for (int x = 0; x < 220; ++x)
                if (frame.Contains(x, y) && !panel.Contains(x, y) && pic.Point(x, y) == colour) ++n;
        return n;
    };
    const int white = count(vbWhite);
    EXPECT_GT(white, 0);
    EXPECT_EQ(count(Panel), 0);
    w.Command3->Click();
    EXPECT_EQ(count(vbWhite), 0);
    EXPECT_EQ(count(Panel), white);
}

TEST(CalendarGrid, ALongMonthFromSaturdayFitsThePanel) {
    // March 2003: 31 days from a Saturday need a sixth week.
    ASSERT_EQ(WeekdayOfFirst(2003, 3), 6);
    ASSERT_EQ(LengthOf(2003, 3), 31);
    CalendarFixture c;
    c.OpenAt(2003, 3, 1);
    EXPECT_TRUE(Shows(c.picture(), " 1 ", 188, 75, Blue));
    EXPECT_TRUE(Shows(c.picture(), " 31 ", 41, 145, vbBlack));
    // Its ink ends above the panel's bottom outline at y = 160.
    const Ink last(" 31 ", 41, 145, vbBlack);
    EXPECT_LT(last.box.b, 160);
    for (int x = 20; x < 200; ++x)
        EXPECT_EQ(c.picture().Point(x, 159), Panel) << x;
}

TEST(CalendarGrid, TheLeapDayBelongsToItsFebruaryOnly) {
    CalendarFixture c;
    Form3& w = c.OpenAt(2000, 2, 10);
    EXPECT_TRUE(Shows(c.picture(), " 29 ", 13 + 28 * 2, 75 + 14 * 4, vbBlack));
    EXPECT_EQ(w.LeapAdd, 0);
    // The Februaries of common years drawn after it end on the 28th.
    for (int year : {2001, 2100, 1900}) {
        c.Type(std::to_string(year), "2");
        const int first = WeekdayOfFirst(year, 2);
        const Cell last = CellOf(first, 28), extra = CellOf(first, 29);
        EXPECT_TRUE(Shows(c.picture(), last.text, last.x, last.y, last.colour)) << year;
        EXPECT_TRUE(EmptyAt(c.picture(), extra.text, extra.x, extra.y)) << year;
    }
}

} // namespace
