// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
#include "ColourName.h"
// A fresh program at a chosen date with the calendar opened from the clock's menu, and a way
// to read a text off the calendar's picture: the text printed alone, in the same font and
// colour on the panel's colour, must show the same pixels wherever it has ink.
#include "Fixture.h"

#include "calendar/Form3.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace calendar_test {

using namespace platform;

constexpr Color Panel = RGB(225, 225, 255);
constexpr Color Red = RGB(255, 64, 64);
constexpr Color Blue = RGB(64, 64, 255);

struct CalendarFixture {
    ClockFixture f;

    // Starts the clock on the given day, lets it tick once so that the clock state holds the
    // date, and opens the calendar.
    Form3& OpenAt(int y, int mo, int d) {
        f.StartAt(y, mo, d, 12, 0, 0);
        f.Tick();
        f.f1().mnuCal_Click();
        return *f.program->CalendarWindow();
    }
    Form3& f3() { return *f.program->CalendarWindow(); }
    const Canvas& picture() { return f3().Picture1->Surface(); }

    // Types a year and a month and presses the GO button.
    void Type(const std::string& year, const std::string& month) {
        f3().Text1->SetText(year);
        f3().Text2->SetText(month);
        f3().Command1->Click();
    }
};

// Where the text lands on a panel-coloured picture: its ink pixels and their box.
struct Ink {
    Canvas image{225, 209, Panel};
    PixelRect box;
    Ink(const std::string& text, int x, int y, Color c) {
        image.SetFont(GothicFace, 11.25, true);
        image.ForeColor = c;
        image.CurrentX = x;
        image.CurrentY = y;
        image.Print(text);
        // The ink lies right of and below the corner, within the line's height.
        const int right = std::min(image.Width(), x + 8 * int(text.size()) + 8);
        const int bottom = std::min(image.Height(), y + 20);
        for (int py = y; py < bottom; ++py)
            for (int px = x; px < right; ++px)
                if (image.Point(px, py) != Panel) box.Unite(px, py, px + 1, py + 1);
    }
};

// Whether the picture shows the text at (x, y) in colour c: inside the box of the text's ink,
// every pixel is as the text alone on the panel paints it.
inline ::testing::AssertionResult Shows(const Canvas& pic, const std::string& text, int x, int y, Color c) {
    const Ink ink(text, x, y, c);
    if (ink.box.Empty()) return ::testing::AssertionFailure() << "\"" << text << "\" has no ink";
    for (int py = ink.box.t; py < ink.box.b; ++py)
        for (int px = ink.box.l; px < ink.box.r; ++px)
            if (pic.Point(px, py) != ink.image.Point(px, py))
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" in " << testsupport::ColourName(c) << " at (" << x << ", " << y
                       << ") differs at (" << px << ", " << py
                       << "): " << testsupport::ColourName(pic.Point(px, py))
                       << " where the text alone paints " << testsupport::ColourName(ink.image.Point(px, py));
    return ::testing::AssertionSuccess();
}

// Whether the place where the text would stand holds nothing but the panel.
inline ::testing::AssertionResult EmptyAt(const Canvas& pic, const std::string& text, int x, int y) {
    const Ink ink(text, x, y, vbBlack);
    for (int py = ink.box.t; py < ink.box.b; ++py)
        for (int px = ink.box.l; px < ink.box.r; ++px)
            if (pic.Point(px, py) != Panel)
                return ::testing::AssertionFailure()
                       << "ink at (" << px << ", " << py << ") where \"" << text << "\" would stand";
    return ::testing::AssertionSuccess();
}

// Where day d of a month whose first day has weekday `first` (Sunday 0) is drawn, and in which
// colour: one week per row from y = 75, 28 pixels per column, two-digit days 7 pixels left.
struct Cell {
    std::string text;
    int x, y;
    Color colour;
};
inline Cell CellOf(int first, int d) {
    const int index = first + d - 1;
    const int col = index % 7, row = index / 7;
    const Color c = col == 0 ? Red : col == 6 ? Blue : vbBlack;
    return {" " + std::to_string(d) + " ", 28 * col + (d < 10 ? 20 : 13), 75 + 14 * row, c};
}

// The Gregorian calendar's own answers.
inline int WeekdayOfFirst(int y, int m) {
    using namespace std::chrono;
    return int(weekday{sys_days{year{y} / month{unsigned(m)} / 1}}.c_encoding());
}
inline int LengthOf(int y, int m) {
    using namespace std::chrono;
    return int(unsigned(year_month_day_last{year{y} / month{unsigned(m)} / last}.day()));
}

} // namespace calendar_test
