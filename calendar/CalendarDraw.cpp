// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar's drawing on Picture1: the frame with its light panel, then the weekday header,
// the rule and the days of the month.
#include "calendar/Form3.h"

#include "platform/WinApi.h"

#include <cstdlib>
#include <string>

using namespace platform;

namespace {
constexpr Color PanelColor = RGB(225, 225, 255);
constexpr Color SundayColor = RGB(255, 64, 64);
constexpr Color SaturdayColor = RGB(64, 64, 255);
const char* const WeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
} // namespace

void Form3::CalEdgeDraw() {
    Canvas& c = Picture1->Surface();
    // Nine outlines from the outside in, greys 48, 48, 0, 0, 48, 48, 96, 96, 144: a dark
    // groove that lightens towards the panel.
    int k = 2;
    for (int i = 0; i <= 8; ++i) {
        if (i % 2 == 0) k = k - 1;
        const int g = 48 * std::abs(k);
        c.ForeColor = RGB(g, g, g);
        RoundRect(c, i, i, 220 - i, 170 - i, 20, 20);
        Picture1->Refresh();
    }
    // The fill colour stays the panel's from here on: every later frame is filled with it.
    c.FillColor = PanelColor;
    RoundRect(c, 9, 9, 211, 161, 20, 20);
    Label1->SetBackColor(PanelColor);
    Label2->SetBackColor(PanelColor);
}

void Form3::Draw_Cal() {
    Canvas& c = Picture1->Surface();
    int col = FirstColumn(Nisuu_Kei());
    if (CalMonth == 2 && IsLeapYear(CalYear)) LeapAdd = 1;

    int row = 2;
    c.ForeColor = vbBlack;
    c.CurrentX = 20;
    c.CurrentY = 14 * row + 24;
    c.Print("日  月  火  水  木  金  土");
    row = row + 2;
    c.Line(14, 14 * row + 17, 210, 14 * row + 17);
    row = row + 1;
    int y = 14 * row;
    // The month drawn is also told to a screen reader: the month as the picture's name, its
    // days with their weekdays as its description.
    std::string days;

    for (int d = 1; d <= MonthDays[CalMonth] + LeapAdd; ++d) {
        if (col % 7 == 6) {
            c.ForeColor = SaturdayColor;
        } else if (col % 7 == 0) {
            c.ForeColor = SundayColor;
        }
        // After a Saturday the column count reaches 7: the day starts a new week.
        if (col % 7 == 0 && d != 1) {
            row = row + 1;
            y = 14 * row;
            col = 0;
        }
        // Two-digit numbers stand half a digit further left, so both kinds centre on the column.
        const int x = d < 10 ? 28 * col + 20 : 28 * col + 20 - 7;
        c.CurrentX = x;
        c.CurrentY = y + 5;
        // Appended rather than added to the literal, which GCC 12 at -O3 warns about falsely.
        std::string text(1, ' ');
        text += std::to_string(d);
        text += ' ';
        c.Print(text);
        if (!days.empty()) days += ' ';
        days += std::to_string(d) + "日(" + WeekdayNames[col % 7] + ")";
        col = col + 1;
        c.ForeColor = vbBlack;
    }
    LeapAdd = 0;
    Picture1->SetAccessibleName(MonthShown());
    Picture1->SetAccessibleDescription(days);
    // The finished month goes to the screen in one piece.
    Picture1->Refresh();
}

std::string Form3::MonthShown() const {
    return std::to_string(CalYear) + "年" + std::to_string(CalMonth) + "月";
}
