// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The month lengths and the leap-year rule that the calendar draws by and the alarm's day
// check judges a typed date by, against <chrono>'s Gregorian calendar; typed years beyond any
// integer keep the same rule.
#include "calendar/CalendarRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

TEST(CalendarRules, MonthLengthsAgreeWithTheGregorianCalendar) {
    using namespace std::chrono;
    for (int y = 1; y <= 9999; ++y)
        for (unsigned m = 1; m <= 12; ++m) {
            const year_month_day_last last{year{y}, month_day_last{month{m}}};
            ASSERT_EQ(DaysInMonth(y, int(m)), int(unsigned(last.day()))) << y << "/" << m;
        }
}

TEST(CalendarRules, TypedYearsOutsideTheIntegers) {
    struct Case {
        double year;
        int february;
    } const cases[] = {
        {4e15, 29},                                          // a multiple of 400
        {1e15 + 100, 28},                                    // a multiple of 100, not of 400
        {1e15 + 4, 29},   {99999999999.0, 28}, {2004.5, 28}, // not a whole year: no remainder is zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInMonth(c.year, 2), c.february) << std::to_string(c.year);
        EXPECT_EQ(DaysInMonth(c.year, 4), 30);
        EXPECT_EQ(DaysInMonth(c.year, 12), 31);
    }
}

} // namespace
