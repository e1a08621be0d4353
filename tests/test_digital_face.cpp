// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The digital face: the digit cells, the date band, the frame and its colour cycle, the switch.
#include "Fixture.h"

#include "platform/WinApi.h"

#include <QImage>

using namespace platform;

namespace {

constexpr int Ox = 3, Oy = 22;
const int CellX[8] = {8, 23, 38, 53, 68, 83, 98, 113};

struct Digital : ::testing::Test {
    ClockFixture f;
    Canvas& face() { return f.f1().Surface(); }
    void StartDigitalAt(int y, int mo, int d, int h, int mi, int s) {
        f.StartAt(y, mo, d, h, mi, s);
        f.f1().mnuDigi_Click();
    }
    // Whether the face's cell at position i shows the strip's cell `glyph` (0..9, 10 colon,
    // 11 blank).
    bool CellShows(int i, int glyph) {
        const Canvas& strip = f.f1().DigiData->Surface();
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 14; ++x)
                if (face().Point(CellX[i] + x, 25 + y) != strip.Point(14 * glyph + x, y)) return false;
        return true;
    }
};

TEST_F(Digital, DigitCells) {
    struct {
        int h, m, s;
        int glyphs[8];
    } cases[] = {
        {0, 0, 0, {11, 0, 10, 0, 0, 10, 0, 0}},   {9, 5, 7, {11, 9, 10, 0, 5, 10, 0, 7}},
        {10, 0, 0, {1, 0, 10, 0, 0, 10, 0, 0}},   {23, 59, 59, {2, 3, 10, 5, 9, 10, 5, 9}},
        {13, 40, 12, {1, 3, 10, 4, 0, 10, 1, 2}},
    };
    for (const auto& c : cases) {
        StartDigitalAt(2001, 9, 15, c.h, c.m, c.s);
        f.Tick();
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(CellShows(i, c.glyphs[i])) << c.h << ":" << c.m << ":" << c.s << " cell " << i;
    }
}

// The date band as it must read: the text printed on black in the same font.
QImage ExpectedBand(const std::string& text) {
    Canvas c(160, 40, vbBlack);
    c.SetFont("", 9, true);
    c.ForeColor = vbYellow;
    c.CurrentX = 10;
    c.CurrentY = 10;
    c.Print(text);
    return c.Image().copy(10, 10, 123, 11);
}

QImage Band(const Canvas& face) {
    return face.Image().copy(10, 10, 123, 11);
}

TEST_F(Digital, DateTextAndBand) {
    struct {
        int y, mo, d;
        const char* text;
    } cases[] = {{2001, 1, 5, "2001年1月5日（金）"},
                 {2001, 9, 15, "2001年9月15日（土）"},
                 {2088, 12, 28, "2088年12月28日（火）"},
                 {2000, 11, 30, "2000年11月30日（木）"}};
    for (const auto& c : cases) {
        StartDigitalAt(c.y, c.mo, c.d, 8, 0, 0);
        f.Tick();
        EXPECT_TRUE(Band(face()) == ExpectedBand(c.text)) << c.text;
        // Yellow ink, and none of it outside the band, which the next tick clears.
        int yellow = 0;
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 140; ++x)
                if (face().Point(x, y) == vbYellow) {
                    ++yellow;
                    EXPECT_TRUE(x >= 10 && x <= 132 && y >= 10 && y <= 20)
                        << c.text << " ink at " << x << "," << y;
                }
        EXPECT_GT(yellow, 40) << c.text;
    }
}

TEST_F(Digital, TheBandWipesThePreviousDate) {
    StartDigitalAt(2001, 9, 30, 23, 59, 59);
    f.Tick();
    f.env.Step(1000);
    EXPECT_TRUE(Band(face()) == ExpectedBand("2001年10月1日（月）"));
}

// The frame from the edge inwards: two rings in the frame colour, black, dark grey, black.
void ExpectFrame(Canvas& face, Color edge) {
    EXPECT_EQ(face.Point(70, 0), edge);
    EXPECT_EQ(face.Point(70, 1), edge);
    EXPECT_EQ(face.Point(70, 2), vbBlack);
    EXPECT_EQ(face.Point(70, 3), RGB(32, 32, 32));
    EXPECT_EQ(face.Point(70, 4), vbBlack);
    EXPECT_EQ(face.Point(0, 27), edge);
    EXPECT_EQ(face.Point(139, 27), edge);
    EXPECT_EQ(face.Point(70, 54), edge);
    EXPECT_EQ(face.Point(136, 27), RGB(32, 32, 32));
}

TEST_F(Digital, SwitchShowsTheFrameAndABlackPanelUntilTheNextTick) {
    f.StartAt(2001, 9, 15, 12, 34, 56);
    f.Tick();
    Form1& w = f.f1();
    w.mnuDigi_Click();
    ExpectFaceInTheCorner(w, 2, 2250);
    EXPECT_TRUE(w.WindowRegion() == CreateRoundRectRgn(Ox, Oy, Ox + 140, Oy + 55, 10, 10));
    const PixelRect b = w.WindowRegion().Bounds();
    EXPECT_LE(b.r, 150);
    EXPECT_LE(b.b, 130);
    ExpectFrame(face(), RGB(0, 0, 255));
    // Inside the rings the panel is black (the rounded corners aside).
    for (int y = 4; y <= 50; ++y)
        for (int x = 9; x <= 130; ++x)
            ASSERT_EQ(face().Point(x, y), vbBlack) << x << "," << y;
    for (int y = 9; y <= 45; ++y)
        for (int x = 4; x <= 135; ++x)
            ASSERT_EQ(face().Point(x, y), vbBlack) << x << "," << y;
    // Outside the panel the window's image is white.
    EXPECT_EQ(face().Point(142, 60), vbWhite);
    f.Tick();
    EXPECT_TRUE(CellShows(0, 1));
    EXPECT_TRUE(CellShows(7, 6));
}

TEST_F(Digital, FrameColourCycle) {
    StartDigitalAt(2001, 9, 15, 12, 0, 0);
    Form1& w = f.f1();
    const Color order[] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(160, 50, 160), RGB(255, 0, 255),
                           RGB(0, 0, 255)};
    for (Color want : order) {
        w.Form_DblClick();
        EXPECT_EQ(w.DigiEdgeColor, want);
        ExpectFrame(face(), want);
    }
    // A colour chosen here survives a trip to the analog face and back.
    w.Form_DblClick();
    w.mnuAn_Click();
    f.RunFor(1000);
    w.Form_DblClick(); // in analog mode the frame's colour does not change
    EXPECT_EQ(w.DigiEdgeColor, RGB(255, 0, 0));
    w.mnuDigi_Click();
    ExpectFrame(face(), RGB(255, 0, 0));
}

TEST_F(Digital, DoubleClickOnTheWindowInAnalogModeDrawsNothing) {
    f.StartAt(2001, 9, 15, 12, 0, 0);
    f.Tick();
    const QImage before = face().Image().copy();
    f.f1().Form_DblClick();
    EXPECT_EQ(f.f1().DigiEdgeColor, RGB(0, 0, 255));
    EXPECT_TRUE(face().Image() == before);
}

TEST_F(Digital, FaceIsDrawnWhileHidden) {
    StartDigitalAt(2001, 9, 15, 12, 0, 0);
    f.f1().mnuCal_Click();
    f.env.Step(3000);
    EXPECT_TRUE(CellShows(7, 3));
}

} // namespace
