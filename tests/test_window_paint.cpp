// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What a window's paint puts on the screen, and what a canvas keeps in memory: a canvas that
// nothing has drawn on holds no image and behaves in every way as one of its back colour; a
// window paints its own canvas and its pictures' canvases pixel for pixel through its round
// clip, a band of rows at a time. (That the paint starts no thread shows on a real X server:
// the faces group of the end-to-end tests.)
#include "Fixture.h"
#include "TestPlatform.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/WinApi.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/PixelRect.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

std::string Text(const PixelRect& r) {
    if (r.Empty()) return "empty";
    return std::to_string(r.l) + "," + std::to_string(r.t) + " to " + std::to_string(r.r) + "," +
           std::to_string(r.b);
}

// Everything a caller can read of a canvas: its size, every pixel and a few outside it, the
// part waiting for the refresh, and the drawing count.
std::string State(Canvas& c) {
    std::string s = std::to_string(c.Width()) + "x" + std::to_string(c.Height()) + " dirty " +
                    Text(c.TakeDirty()) + " gen " + std::to_string(c.Generation()) + " px";
    for (int y = -1; y <= c.Height(); y += 3)
        for (int x = -1; x <= c.Width(); x += 3)
            s += " " + std::to_string(c.Point(x, y));
    return s;
}

TEST(BlankCanvas, BehavesAsAnImageOfItsBackColour) {
    // Each sequence runs on a canvas left blank and on one whose image was made at once; after
    // every step both read the same. The blank one makes its image only when something draws,
    // and only as far as the drawing reaches; a new back colour clears a canvas to blank again.
    // A step is given whether its canvas is the one made at once: that one copies from sources
    // made at once too, so that a fault in reading a source's image shows.
    using Step = std::function<void(Canvas&, bool made)>;
    // What a step does to whether a canvas holds an image: nothing (false), it draws (true),
    // or it clears the canvas to its back colour.
    constexpr int Cleared = 2;
    // Each source twice: as drawn, and with its whole image made at once.
    struct Source {
        Canvas lazy, full;
        Source(Color back, const std::function<void(Canvas&)>& draw)
            : lazy(20, 12, back), full(20, 12, back) {
            (void)full.Image();
            draw(lazy);
            draw(full);
        }
        Canvas& Of(bool made) { return made ? full : lazy; }
    };
    Source source(vbBlue, [](Canvas&) {});
    Source drawnSource(vbBlack, [](Canvas& c) { c.FillBox(2, 2, 9, 9, vbYellow); });
    // Sources drawn in a corner only: their images reach no further than what was drawn.
    Source cornerSource(vbBlue, [](Canvas& c) { c.FillBox(1, 1, 4, 3, vbYellow); });
    Source cornerSameBack(vbWhite, [](Canvas& c) { c.FillBox(1, 1, 4, 3, vbRed); });
    QImage picture(10, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.setPixel(9, 5, 0xFFFF0000u);
    const std::pair<const char*, std::vector<std::pair<Step, int>>> cases[] = {
        {"the same back colour again", {{[](Canvas& c, bool) { c.SetBackColor(vbWhite); }, Cleared}}},
        {"a new back colour, then another",
         {{[](Canvas& c, bool) { c.SetBackColor(vbBlack); }, false},
          {[](Canvas& c, bool) { c.SetBackColor(vbRed); }, false}}},
        {"grown, not shrunk",
         {{[](Canvas& c, bool) { c.EnsureSize(50, 30); }, false},
          {[](Canvas& c, bool) { c.EnsureSize(10, 10); }, false},
          {[](Canvas& c, bool) { c.SetBackColor(vbGreen); }, false}}},
        {"a font chosen but nothing printed", {{[](Canvas& c, bool) { c.SetFont("", 9, true); }, false}}},
        {"a line", {{[](Canvas& c, bool) { c.Line(1, 1, 30, 17, vbRed); }, true}}},
        {"a line in the back colour", {{[](Canvas& c, bool) { c.Line(1, 1, 30, 17, vbWhite); }, true}}},
        {"a box after growing",
         {{[](Canvas& c, bool) { c.EnsureSize(60, 40); }, false},
          {[](Canvas& c, bool) { c.FillBox(40, 25, 70, 50, vbBlue); }, true}}},
        {"a circle and a rounded rectangle",
         {{[](Canvas& c, bool) { c.Circle(16, 10, 8, vbBlack); }, true},
          {[](Canvas& c, bool) {
               c.FillSolid = true, c.FillColor = vbYellow;
               c.RoundRect(2, 2, 30, 18, 6, 6);
           },
           true}}},
        {"a copy from a blank canvas",
         {{[&](Canvas& c, bool made) { c.CopyFrom(source.Of(made), 0, 0, 20, 12, 5, 4); }, true}}},
        {"a copy from a drawn canvas",
         {{[&](Canvas& c, bool made) { c.CopyFrom(drawnSource.Of(made), 0, 0, 20, 12, 5, 4); }, true}}},
        {"text",
         {{[](Canvas& c, bool) {
               c.ForeColor = vbBlack;
               c.CurrentX = 2, c.CurrentY = 2;
               c.Print("9月15日");
           },
           true}}},
        {"a picture", {{[&](Canvas& c, bool) { c.SetPicture(picture); }, true}}},
        {"drawn in a corner, then further out, then cleared",
         {{[](Canvas& c, bool) { c.FillBox(1, 1, 5, 4, vbRed); }, true},
          {[](Canvas& c, bool) { c.Line(3, 3, 32, 19, vbBlue); }, true},
          {[](Canvas& c, bool) { c.Circle(30, 2, 3, vbGreen); }, true},
          {[](Canvas& c, bool) { c.SetBackColor(vbGreen); }, Cleared},
          {[](Canvas& c, bool) { c.Line(2, 18, 6, 18, vbBlack); }, true}}},
        {"a line from off the canvas across it",
         {{[](Canvas& c, bool) { c.Line(-10, -5, 40, 30, vbRed); }, true}}},
        {"text near the right edge",
         {{[](Canvas& c, bool) {
               c.CurrentX = 20, c.CurrentY = 9;
               c.Print("9月");
           },
           true}}},
        {"grown after drawing in a corner, then drawn beyond the old size",
         {{[](Canvas& c, bool) { c.FillBox(0, 0, 3, 3, vbRed); }, true},
          {[](Canvas& c, bool) { c.EnsureSize(45, 28); }, true},
          {[](Canvas& c, bool) { c.FillBox(38, 22, 44, 27, vbBlue); }, true}}},
        {"a copy from a source drawn in a corner",
         {{[&](Canvas& c, bool made) { c.CopyFrom(cornerSource.Of(made), 0, 0, 20, 12, 5, 4); }, true},
          {[&](Canvas& c, bool made) { c.CopyFrom(cornerSource.Of(made), 2, 1, 20, 12, 25, 15); }, true}}},
        {"a copy from a source of the same back colour drawn in a corner",
         {{[&](Canvas& c, bool made) { c.CopyFrom(cornerSameBack.Of(made), 0, 0, 20, 12, 5, 4); }, true}}},
        {"a copy of a source's undrawn part of the same back colour",
         {{[&](Canvas& c, bool made) { c.CopyFrom(cornerSameBack.Of(made), 8, 5, 10, 6, 4, 3); }, false}}},
        {"a copy of a source's undrawn part of the same back colour over drawing",
         {{[](Canvas& c, bool) { c.FillBox(0, 0, 30, 18, vbRed); }, true},
          {[&](Canvas& c, bool made) { c.CopyFrom(cornerSameBack.Of(made), 8, 5, 10, 6, 4, 3); }, true}}},
        {"a copy within the canvas",
         {{[](Canvas& c, bool) { c.FillBox(0, 0, 6, 5, vbRed); }, true},
          {[](Canvas& c, bool) { c.CopyFrom(c, 0, 0, 10, 10, 20, 9); }, true}}},
        {"drawn on twice, grown, then cleared",
         {{[](Canvas& c, bool) { c.FillBox(2, 2, 20, 12, vbRed); }, true},
          {[](Canvas& c, bool) { c.Line(0, 19, 32, 0, vbBlue); }, true},
          {[](Canvas& c, bool) { c.EnsureSize(40, 24); }, true},
          {[](Canvas& c, bool) { c.SetBackColor(vbBlack); }, Cleared}}},
    };
    for (const auto& [name, steps] : cases) {
        Canvas blank(33, 20, vbWhite), made(33, 20, vbWhite);
        (void)made.Image();
        ASSERT_TRUE(blank.Blank());
        ASSERT_FALSE(made.Blank());
        bool drawn = false;
        // A step that clears leaves both canvases blank; the one made at once is then made anew.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].first(blank, false);
            steps[i].first(made, true);
            drawn = steps[i].second == Cleared ? false : drawn || steps[i].second;
            EXPECT_EQ(blank.Blank(), !drawn) << name << ", step " << i;
            EXPECT_EQ(State(blank), State(made)) << name << ", step " << i;
            if (made.Blank()) (void)made.Image();
        }
        EXPECT_TRUE(blank.Image() == made.Image()) << name;
    }
    EXPECT_TRUE(source.lazy.Blank()) << "a canvas copied from is only read";
}

TEST(BlankCanvas, TheClockWindowBehindItsDialHoldsNoImage) {
    // The analog face draws on its dial only; the window's own canvas stays blank through
    // minutes and hours of ticks, and its pixels are never made.
    ClockFixture f;
    f.StartAt(2001, 9, 15, 10, 58, 30);
    f.RunFor(2 * 60 * 1000);
    EXPECT_TRUE(f.f1().Surface().Blank());
    EXPECT_FALSE(f.f1().AnClock->Surface().Blank());
}

TEST(BlankCanvas, TheLastFontChosenBeforeTextIsTheOneItPrintsIn) {
    // The font is resolved when text is first printed; choosing others before that, or again
    // after it, prints exactly as a canvas that only ever had that font.
    auto printed = [](const std::vector<std::pair<double, bool>>& fonts) {
        Canvas c(120, 20, vbBlack);
        c.ForeColor = vbYellow;
        for (auto [points, bold] : fonts)
            c.SetFont("", points, bold);
        c.Print("2001年9月15日（土）");
        return c.Image().copy();
    };
    EXPECT_TRUE(printed({{12, false}, {9, true}}) == printed({{9, true}}));
    EXPECT_TRUE(printed({{9, true}, {9, false}}) == printed({{9, false}}));
    EXPECT_FALSE(printed({{9, true}}) == printed({{9, false}}))
        << "the two fonts must differ for this to show";

    Canvas c(120, 40, vbBlack);
    c.ForeColor = vbYellow;
    c.SetFont("", 9, true);
    c.Print("9月");
    c.SetFont("", 12, false);
    c.CurrentX = 0, c.CurrentY = 20;
    c.Print("9月");
    Canvas want(120, 40, vbBlack);
    want.ForeColor = vbYellow;
    want.SetFont("", 9, true);
    want.Print("9月");
    Canvas second(120, 40, vbBlack);
    second.ForeColor = vbYellow;
    second.SetFont("", 12, false);
    second.CurrentX = 0, second.CurrentY = 20;
    second.Print("9月");
    want.CopyFrom(second, 0, 20, 120, 20, 0, 20);
    EXPECT_TRUE(c.Image() == want.Image()) << "a font changed after text was printed";
}

FormStyle Shaped() {
    FormStyle s;
    s.shaped = true;
    return s;
}

// A round window, as the clock's, with a picture in its middle: the window's own canvas is
// painted through a clip of a different span on every row, with a hole in it, over more rows
// than a single band.
struct PaintedWindow {
    TestPlatform env;
    Form form{env, Shaped()};
    std::unique_ptr<PictureBox> box;
    static constexpr int W = 240, H = 210, BoxX = 90, BoxY = 70, BoxW = 60, BoxH = 64;

    PaintedWindow() {
        form.Move(0, 0, 15.0 * W, 15.0 * H);
        box = std::make_unique<PictureBox>(form, form, BoxX, BoxY, BoxW, BoxH, vbBlue);
        SetWindowRgn(&form, CreateEllipticRgn(2, 2, W - 2, H - 2), true);
    }
    // What the screen shows of the window's client area, after a full paint.
    QImage Shown() {
        form.Show();
        QWidget* client = form.ClientWidget();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        client->window()->repaint();
        QCoreApplication::processEvents();
        const QPoint at = client->mapTo(client->window(), QPoint(0, 0));
        const QImage all = QGuiApplication::primaryScreen()->grabWindow(client->window()->winId()).toImage();
        clientAt = at;
        return all.copy(at.x(), at.y(), client->width(), client->height());
    }
    QPoint clientAt;
    // Whether the window's region leaves (x, y) of the client area on the screen.
    bool Visible(int x, int y) const {
        return form.WindowRegion().Contains(x + clientAt.x(), y + clientAt.y());
    }
    // The pixel the window should show at (x, y) of its client area.
    Color Want(int x, int y) {
        const bool inBox = x >= BoxX && x < BoxX + BoxW && y >= BoxY && y < BoxY + BoxH;
        return inBox ? box->Surface().Point(x - BoxX, y - BoxY) : form.Surface().Point(x, y);
    }
};

TEST(WindowPaint, ShowsItsCanvasesPixelForPixelThroughARoundClip) {
    const std::pair<const char*, std::function<void(PaintedWindow&)>> cases[] = {
        {"both canvases blank", [](PaintedWindow&) {}},
        {"the window's canvas drawn, the picture blank",
         [](PaintedWindow& w) {
             Canvas& c = w.form.Surface();
             for (int y = 0; y < PaintedWindow::H; y += 2)
                 c.Line(0, y, PaintedWindow::W - 1, y, RGB(y, 255 - y, (y * 7) & 0xFF));
             for (int x = 0; x < PaintedWindow::W; x += 5)
                 c.Line(x, 0, x, PaintedWindow::H - 1, RGB(x, 0, 128));
         }},
        {"both drawn",
         [](PaintedWindow& w) {
             w.form.Surface().SetBackColor(vbYellow);
             w.form.Surface().FillBox(10, 10, 230, 200, vbRed);
             w.form.Surface().Circle(120, 100, 95, vbBlack);
             w.box->Surface().FillBox(5, 5, 40, 50, vbWhite);
             w.box->Surface().Line(0, 0, 59, 63, vbGreen);
         }},
        {"the window's canvas drawn in its upper left only",
         [](PaintedWindow& w) {
             w.form.Surface().SetBackColor(vbYellow);
             w.form.Surface().FillBox(20, 30, 140, 60, vbRed);
             w.form.Surface().Line(40, 20, 130, 120, vbBlue);
             ASSERT_LT(w.form.Surface().Drawn()->width(), PaintedWindow::W * 2 / 3);
         }},
        {"the picture hidden and shown again",
         [](PaintedWindow& w) {
             w.box->Surface().FillBox(5, 5, 40, 50, vbRed);
             w.box->Surface().Circle(30, 30, 20, vbWhite);
             w.box->SetVisible(false);
             QCoreApplication::processEvents();
             w.box->SetVisible(true);
         }},
        {"the picture drawn on while hidden, then shown",
         [](PaintedWindow& w) {
             w.box->Surface().FillBox(5, 5, 40, 50, vbRed);
             w.box->SetVisible(false);
             QCoreApplication::processEvents();
             w.box->Surface().Line(0, 0, 59, 63, vbGreen);
             w.box->SetVisible(true);
         }},
    };
    for (const auto& [name, draw] : cases) {
        PaintedWindow w;
        draw(w);
        const QImage shown = w.Shown();
        // The client area is the window less its frame; its canvas covers it exactly.
        ASSERT_GT(shown.height(), 2 * PaintedWindow::BoxY) << name;
        ASSERT_EQ(shown.width(), w.form.Surface().Width()) << name;
        ASSERT_EQ(shown.height(), w.form.Surface().Height()) << name;
        int wrong = 0, visible = 0;
        std::string first;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (!w.Visible(x, y)) continue;
                ++visible;
                const Color got = Color(shown.pixel(x, y) & 0xFFFFFFu), want = w.Want(x, y);
                if (got != want && wrong++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(got) +
                            " for " + std::to_string(want);
            }
        EXPECT_EQ(wrong, 0) << name << ": first " << first;
        EXPECT_GT(visible, shown.width() * shown.height() / 2) << name;
    }
}

} // namespace
