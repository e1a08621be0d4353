// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The Gregorian rules that the calendar draws by and that the alarm's day check judges a typed
// date by: one home, so that both always agree on which days exist.

// Whether y is a leap year. It takes a double so that a typed year is judged by the same rule,
// with fmod, before anything knows it would fit an integer.
bool IsLeapYear(double y);

// The days of a month 1..12 in a common year.
int CommonMonthDays(int month);

// The days of a month 1..12 of a year, February of a leap year included.
int DaysInMonth(double year, int month);
