// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Leaving out drawing that cannot change a pixel: two programs run the same long sequence of
// ticks and commands, one leaving such drawing out and one doing all of it, and must show the
// same images, captions and drawing state after every step. And the analog face never shows a
// frame in which the minute or hour hand lacks a pixel.
#include "Fixture.h"

#include "platform/draw/Canvas.h"

#include <QImage>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Everything a user or the next tick could see of a program.
std::string StateOf(Program& p) {
    Form1& w = p.ClockWindow();
    const Module1& m = p.State();
    std::ostringstream s;
    auto canvas = [&s](const char* name, const Canvas& c) {
        s << name << " fore " << c.ForeColor << " fill " << c.FillColor << " solid " << c.FillSolid << " at "
          << c.CurrentX << "," << c.CurrentY << " back " << c.BackColor() << "; ";
    };
    canvas("form", std::as_const(w).Surface());
    canvas("dial", w.AnClock->Surface());
    canvas("strip", w.DigiData->Surface());
    s << "caption " << w.Caption() << " mode " << w.DispMode << " old " << m.OldSecond << "/" << m.OldMinute
      << "/" << w.OldHourIdx << " hourIdx " << w.HourIdx << " edges " << w.AnEdgeColor << "/"
      << w.DigiEdgeColor << " now " << m.NowYear << "-" << m.NowMonth << "-" << m.NowDay << " "
      << m.NowWeekday << " " << m.NowHour << ":" << m.NowMinute << ":" << m.NowSecond;
    return s.str();
}

bool SameImages(Program& a, Program& b) {
    const Form1& x = a.ClockWindow();
    const Form1& y = b.ClockWindow();
    const Canvas& xs = x.Surface();
    const Canvas& ys = y.Surface();
    const Canvas& xd = x.AnClock->Surface();
    const Canvas& yd = y.AnClock->Surface();
    const Canvas& xg = x.DigiData->Surface();
    const Canvas& yg = y.DigiData->Surface();
    return xs.Image() == ys.Image() && xd.Image() == yd.Image() && xg.Image() == yg.Image();
}

struct Twin {
    ClockFixture skipping, full;
    void StartAt(int y, int mo, int d, int h, int mi, int s, int ms) {
        skipping.StartAt(y, mo, d, h, mi, s, ms);
        full.StartAt(y, mo, d, h, mi, s, ms);
        full.f1().SkipUnchangedDrawing = false;
    }
    void Both(const std::function<void(ClockFixture&)>& step) {
        step(skipping);
        step(full);
    }
};

struct Step {
    std::string what;
    std::function<void(ClockFixture&)> run;
    int repeat = 1;
};

Step Ticks(long long ms, int n) {
    return {"ticks of " + std::to_string(ms) + " ms", [ms](ClockFixture& f) { f.env.Step(ms); }, n};
}
Step SetClock(int y, int mo, int d, int h, int mi, int s, int ms) {
    std::ostringstream w;
    w << "clock set to " << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s << "." << ms;
    return {w.str(), [=](ClockFixture& f) { f.env.SetTime(y, mo, d, h, mi, s, ms); }};
}
const Step DialDoubleClick{"double-click on the dial", [](ClockFixture& f) { f.f1().AnClock_DblClick(); }};
const Step FaceDoubleClick{"double-click on the window", [](ClockFixture& f) { f.f1().Form_DblClick(); }};
const Step ToDigital{"digital face", [](ClockFixture& f) { f.f1().mnuDigi_Click(); }};
// The dial's pen changed without drawing (as the desktop's text colour would before the ring
// is first drawn): the hands must follow it.
const Step DialPen{"dial pen colour",
                   [](ClockFixture& f) { f.f1().AnClock->Surface().ForeColor = RGB(0, 0, 128); }};
const Step ToAnalog{"analog face", [](ClockFixture& f) { f.f1().mnuAn_Click(); }};

TEST(UnchangedDrawing, LeftOutDrawingChangesNoImageCaptionOrState) {
    Twin t;
    t.StartAt(2001, 9, 15, 11, 58, 57, 950);
    const std::vector<Step> steps = {
        Ticks(50, 10),
        Ticks(0, 3),
        Ticks(37, 60), // odd tick lengths, a minute crossing
        DialDoubleClick,
        Ticks(50, 5),
        DialDoubleClick,
        DialDoubleClick,
        Ticks(13, 40),
        Ticks(1000, 5),
        Ticks(999, 7), // noon, second by second
        SetClock(2001, 9, 15, 12, 59, 58, 900),
        Ticks(50, 40), // an hour crossing
        SetClock(2001, 9, 15, 12, 30, 10, 500),
        Ticks(50, 30), // the clock set back
        ToAnalog,
        Ticks(0, 1),
        Ticks(50, 25), // analog chosen while analog
        ToDigital,
        Ticks(0, 1),
        Ticks(50, 30),
        FaceDoubleClick,
        Ticks(50, 3),
        FaceDoubleClick,
        Ticks(77, 20),
        DialDoubleClick,
        Ticks(50, 3), // a double-click on the hidden dial does nothing
        SetClock(2001, 9, 15, 23, 59, 58, 960),
        Ticks(50, 50), // midnight: a new date
        SetClock(2001, 9, 15, 0, 0, 1, 0),
        Ticks(50, 3), // set back a day, same second
        SetClock(2001, 9, 14, 0, 0, 1, 0),
        Ticks(50, 3), // a different date, same time
        SetClock(2001, 9, 14, 7, 45, 1, 200),
        Ticks(50, 2), // another time, same second
        ToDigital,
        Ticks(50, 5),
        ToAnalog,
        Ticks(50, 30),
        ToDigital,
        ToAnalog,
        Ticks(50, 30),
        SetClock(2001, 9, 16, 11, 59, 59, 990),
        Ticks(7, 10),
        Ticks(1, 20), // noon again, tiny steps
        SetClock(2001, 9, 16, 9, 59, 58, 0),
        Ticks(250, 20), // an hour, analog
        DialPen,
        Ticks(0, 2),
        Ticks(50, 5),
        DialDoubleClick,
        Ticks(0, 2),
        Ticks(50, 20),
    };
    ASSERT_TRUE(SameImages(*t.skipping.program, *t.full.program));
    int n = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.repeat; ++i, ++n) {
            t.Both(s.run);
            ASSERT_TRUE(SameImages(*t.skipping.program, *t.full.program))
                << "images differ after step " << n << ": " << s.what << " (" << i + 1 << " of " << s.repeat
                << ")";
            ASSERT_EQ(StateOf(*t.skipping.program), StateOf(*t.full.program))
                << "after step " << n << ": " << s.what << " (" << i + 1 << " of " << s.repeat << ")";
        }
    }
    // The sequence did leave drawing out: the skipping program drew on its dial and its face
    // far less often than the other.
    const Canvas& dialSkipped = t.skipping.f1().AnClock->Surface();
    const Canvas& dialFull = t.full.f1().AnClock->Surface();
    EXPECT_LT(dialSkipped.Generation() * 2, dialFull.Generation());
    const Canvas& faceSkipped = std::as_const(t.skipping.f1()).Surface();
    const Canvas& faceFull = std::as_const(t.full.f1()).Surface();
    EXPECT_LT(faceSkipped.Generation() * 2, faceFull.Generation());
}

// The pixels of one hand line, drawn alone on a white image the way every hand is drawn.
std::vector<std::pair<int, int>> HandPixels(const Form1& w, int row, double div) {
    Canvas c(100, 100, vbWhite);
    const Form1::HandPt p = w.HandPoint(row, div);
    c.Line(49, 49, p.x, p.y, vbBlack);
    std::vector<std::pair<int, int>> px;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (c.Point(x, y) == vbBlack) px.emplace_back(x, y);
    return px;
}

TEST(UnchangedDrawing, NoFrameAfterASecondChangeLacksAPixelOfTheMinuteOrHourHand) {
    // Starts where the minute and hour hands lie close together and the second hand passes
    // over both; then two and a half hours, second by second, with the odd skipped second.
    ClockFixture f;
    f.StartAt(2001, 9, 15, 10, 29, 28, 500);
    for (int i = 0; i < 9000; ++i) {
        f.env.Step(i % 97 == 0 ? 2000 : 1000);
        const Form1& w = f.f1();
        const Canvas& dial = w.AnClock->Surface();
        const Color fore = dial.ForeColor;
        int missing = 0;
        for (const auto& [row, div] : {std::pair{int(f.m().NowMinute), 1.0}, std::pair{w.HourIdx, 1.4}})
            for (const auto& [x, y] : HandPixels(w, row, div))
                if (dial.Point(x, y) != fore) ++missing;
        ASSERT_EQ(missing, 0) << "the frame of " << w.Caption() << " lacks hand pixels";
    }
}

} // namespace
