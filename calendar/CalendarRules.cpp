// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "calendar/CalendarRules.h"

#include <cmath>

bool IsLeapYear(double y) {
    // 2000 passes on the 400 test alone; 1900 divides by 4 but also by 100, so it is a common
    // year.
    return std::fmod(y, 400) == 0 || (std::fmod(y, 4) == 0 && std::fmod(y, 100) != 0);
}

int CommonMonthDays(int month) {
    // Entry 0 is padding so that the month indexes directly; nothing here checks that it lies in
    // 1..12.
    static const int common[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return common[month];
}

int DaysInMonth(double year, int month) {
    return CommonMonthDays(month) + (month == 2 && IsLeapYear(year) ? 1 : 0);
}
