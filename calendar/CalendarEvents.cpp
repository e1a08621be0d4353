// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar's buttons: a month back, a month on, and the typed month.
#include "calendar/Form3.h"

#include "platform/NumberText.h"

#include <cmath>
#include <optional>

using namespace platform;

namespace {
const char* const EmptyMessage = "値を入力してね♪";
const char* const BadTextMessage = "不正な文字が入力されています";
const char* const YearMessage = "年の値の範囲が不正です";
const char* const MonthMessage = "月の値の範囲が不正です";
} // namespace

void Form3::Redraw() {
    Picture1->Refresh();
    CalEdgeDraw();
    Draw_Cal();
    // Also at a bound, where the month stays: the press is answered with the month shown.
    Announce(MonthShown());
}

// Paging covers January 1900 to December 2099. Both buttons rewrite the boxes and redraw even
// at a bound, so text typed and not confirmed is always replaced by the month shown.
void Form3::Command2_Click() {
    if (CalMonth == 1 && CalYear > 1900) {
        CalYear = CalYear - 1;
        CalMonth = 12;
    } else if (!(CalMonth == 1 && CalYear == 1900)) {
        CalMonth = CalMonth - 1;
    }
    ShowCalInBoxes();
    Redraw();
}

void Form3::Command3_Click() {
    if (CalMonth == 12 && CalYear < 2099) {
        CalYear = CalYear + 1;
        CalMonth = 1;
    } else if (!(CalMonth == 12 && CalYear >= 2099)) {
        // December 2100, reached only by typing, stays as December 2099 does: there is no
        // month 13 and no year after 2100.
        CalMonth = CalMonth + 1;
    }
    ShowCalInBoxes();
    Redraw();
}

std::string Form3::ShowTypedMonth() {
    const std::string yearText = Text1->Text();
    const std::string monthText = Text2->Text();
    if (yearText.empty() || monthText.empty()) return EmptyMessage;
    // The values stay doubles until their range is known: a year of 99999999999 is a range
    // fault, not an overflow.
    const std::optional<double> year = ReadNumber(yearText);
    if (!year) return BadTextMessage;
    const double wholeYear = std::floor(*year);
    if (wholeYear < 1900 || wholeYear > 2100) return YearMessage;
    const std::optional<double> month = ReadNumber(monthText);
    if (!month) return BadTextMessage;
    const double wholeMonth = std::floor(*month);
    if (wholeMonth < 1 || wholeMonth > 12) return MonthMessage;

    // A fraction passed the checks on its integer part; the month shown is that whole month.
    CalYear = int(wholeYear);
    CalMonth = int(wholeMonth);
    Redraw();
    return {};
}

void Form3::Command1_Click() {
    std::string message;
    try {
        message = ShowTypedMonth();
    } catch (...) {
        // Any failure of the click takes the way of a text that is not a number, as the alarm
        // window's arm button does.
        message = BadTextMessage;
    }
    if (message.empty()) return;
    program_.MsgBox(message, MB_OK);
    // The boxes go back to the clock's month as it is now, after the box has closed; the month
    // displayed and its drawing stay.
    const Module1& m = program_.State();
    Text1->SetText(std::to_string(m.NowYear));
    Text2->SetText(std::to_string(m.NowMonth));
}
