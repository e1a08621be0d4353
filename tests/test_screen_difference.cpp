// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The screen difference of a backing image: a refresh puts on the screen only the rectangle
// that TakeDirty reports. Every pixel that changed since the last refresh must lie inside it
// (or the screen keeps a stale pixel), and a refresh after drawings that wrote every pixel in
// the colour it already had must report nothing. A model screen that takes only the reported rectangles must
// end up equal to the image after every edit.
#include "platform/draw/Canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 140, H = 50;

// What the screen shows: it is given the reported rectangle of the image at every refresh.
class ModelScreen {
  public:
    explicit ModelScreen(Canvas& c) : c_(c) { Refresh(); }
    PixelRect Refresh() {
        const PixelRect d = c_.TakeDirty();
        if (shown_.isNull()) shown_ = QImage(c_.Width(), c_.Height(), QImage::Format_RGB32);
        for (int y = d.t; y < d.b; ++y)
            for (int x = d.l; x < d.r; ++x)
                shown_.setPixel(x, y, c_.Image().pixel(x, y));
        return d;
    }
    const QImage& Shown() const { return shown_; }

  private:
    Canvas& c_;
    QImage shown_;
};

bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.l && x < r.r && y >= r.t && y < r.b;
}

// What an edit does to the pixels between two refreshes.
enum class Effect {
    Changes,  // some pixels end with another colour
    Same,     // every pixel written already had the colour it was given
    Restores, // pixels change and are put back before the refresh
};

struct Edit {
    const char* name;
    std::function<void(Canvas&)> draw;
    Effect effect;
};

// Edits in the way the faces make them: lines and their erasures, boxes, circles, rounded
// rectangles, text, copies; some change nothing on the screen.
const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"a line", [](Canvas& c) { c.Line(10, 10, 60, 35, vbBlack); }, Effect::Changes},
        {"white over white", [](Canvas& c) { c.Line(70, 5, 130, 45, vbWhite); }, Effect::Same},
        {"a line drawn and erased before the refresh",
         [](Canvas& c) {
             c.Line(20, 40, 90, 3, vbRed);
             c.Line(20, 40, 90, 3, vbWhite);
         },
         Effect::Restores},
        {"a single pixel at the right edge", [](Canvas& c) { c.FillBox(W - 1, 20, W - 1, 20, vbBlue); },
         Effect::Changes},
        {"a single pixel at the bottom-left corner", [](Canvas& c) { c.FillBox(0, H - 1, 0, H - 1, vbBlue); },
         Effect::Changes},
        {"two far apart pixels",
         [](Canvas& c) {
             c.FillBox(2, 2, 2, 2, vbGreen);
             c.FillBox(W - 3, H - 3, W - 3, H - 3, vbGreen);
         },
         Effect::Changes},
        {"a box cleared and filled again with its own colour",
         [](Canvas& c) {
             c.FillBox(30, 10, 50, 20, vbYellow);
             c.FillBox(30, 10, 50, 20, vbWhite);
         },
         Effect::Restores},
        {"a circle", [](Canvas& c) { c.Circle(70, 25, 20, vbBlack); }, Effect::Changes},
        {"a rounded rectangle",
         [](Canvas& c) {
             c.ForeColor = vbBlack;
             c.RoundRect(5, 5, W - 5, H - 5, 20, 20);
         },
         Effect::Changes},
        {"text",
         [](Canvas& c) {
             c.CurrentX = 12, c.CurrentY = 14;
             c.ForeColor = vbBlack;
             c.Print("2026/12/23");
         },
         Effect::Changes},
        {"the back colour set again to what it was", [](Canvas& c) { c.SetBackColor(c.BackColor()); },
         Effect::Same},
        {"the back colour changed", [](Canvas& c) { c.SetBackColor(vbBlack); }, Effect::Changes},
    };
    return edits;
}

TEST(ScreenDifference, EveryChangedPixelIsInsideTheReportAndNothingIsReportedWithoutAChange) {
    for (const Edit& e : Edits()) {
        SCOPED_TRACE(e.name);
        Canvas c(W, H, vbWhite);
        ModelScreen screen(c);
        const QImage before = c.Image().copy();
        e.draw(c);
        const QImage after = c.Image().copy();
        const PixelRect d = screen.Refresh();
        int changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(Inside(d, x, y)) << "(" << x << ", " << y << ") changed outside the report";
                }
        EXPECT_EQ(changed > 0, e.effect == Effect::Changes);
        // Drawing that writes every pixel in the colour it already has gives the screen
        // nothing; pixels changed and put back may be sent again, which costs a little and
        // shows nothing wrong.
        if (e.effect == Effect::Same) {
            EXPECT_TRUE(d.Empty()) << d.l << " " << d.t << " " << d.r << " " << d.b;
        }
        EXPECT_EQ(screen.Shown(), c.Image());
        // The next refresh with no drawing in between has nothing to give.
        EXPECT_TRUE(screen.Refresh().Empty());
    }
}

TEST(ScreenDifference, TheScreenFollowsTheImageThroughASequenceOfEdits) {
    // The edits one after the other on one canvas, a refresh after each, as ticks go: what an
    // earlier refresh put on the screen is the reference for the next one.
    Canvas c(W, H, vbWhite);
    ModelScreen screen(c);
    for (int round = 0; round < 2; ++round)
        for (const Edit& e : Edits()) {
            SCOPED_TRACE(std::string(e.name) + ", round " + std::to_string(round));
            e.draw(c);
            screen.Refresh();
            ASSERT_EQ(screen.Shown(), c.Image());
        }
}

TEST(ScreenDifference, AGrownImageIsGivenWhole) {
    Canvas c(W, H, vbWhite);
    ModelScreen screen(c);
    c.EnsureSize(W + 10, H + 5);
    const PixelRect d = c.TakeDirty();
    EXPECT_EQ(d.l, 0);
    EXPECT_EQ(d.t, 0);
    EXPECT_EQ(d.r, W + 10);
    EXPECT_EQ(d.b, H + 5);
}

} // namespace
