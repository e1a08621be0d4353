// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar's arithmetic: month lengths, the leap-year rule, the day count from
// 1 January 1900 and the column of a month's first day.
#include "calendar/CalendarRules.h"
#include "calendar/Form3.h"

void Form3::FillMonthDays() {
    for (int m = 1; m <= 12; ++m)
        MonthDays[m] = CommonMonthDays(m);
}

bool Form3::IsLeapYear(double y) {
    return ::IsLeapYear(y);
}

int Form3::Nisuu_Kei() const {
    int count = 0;
    for (int y = 1900; y < CalYear; ++y)
        count += IsLeapYear(y) ? 366 : 365;
    for (int m = 1; m < CalMonth; ++m) {
        count += MonthDays[m];
        if (m == 2 && IsLeapYear(CalYear)) count += 1;
    }
    return count;
}

int Form3::FirstColumn(int count) {
    // Count 0 is a Monday, column 1; a remainder of 6 is a Sunday, column 0.
    const int r = count % 7;
    return r == 6 ? 0 : r + 1;
}
