// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar's arithmetic against the Gregorian calendar of <chrono>, for every month it can
// show: the day count, the first day's column, and a drawn grid of the month's own length.
#include "CalendarFixture.h"

#include <chrono>

using namespace calendar_test;

namespace {

TEST(CalendarMath, EveryMonthFrom1900To2100) {
    using namespace std::chrono;
    CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    const sys_days origin{1900y / January / 1};
    for (int y = 1900; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(std::to_string(y) + "/" + std::to_string(m));
            w.CalYear = y;
            w.CalMonth = m;
            const int count = w.Nisuu_Kei();
            ASSERT_EQ(count, (sys_days{year{y} / month{unsigned(m)} / 1} - origin).count());
            const int first = WeekdayOfFirst(y, m);
            ASSERT_EQ(Form3::FirstColumn(count), first);

            // The grid starts in that column and ends with the month's last day.
            w.CalEdgeDraw();
            w.Draw_Cal();
            const int days = LengthOf(y, m);
            const Cell one = CellOf(first, 1), last = CellOf(first, days), after = CellOf(first, days + 1);
            ASSERT_TRUE(Shows(c.picture(), one.text, one.x, one.y, one.colour));
            ASSERT_TRUE(Shows(c.picture(), last.text, last.x, last.y, last.colour));
            ASSERT_TRUE(EmptyAt(c.picture(), after.text, after.x, after.y));
            ASSERT_EQ(w.LeapAdd, 0);
        }
    }
}

TEST(CalendarMath, LeapYearRule) {
    using namespace std::chrono;
    for (int y = 1900; y <= 2100; ++y)
        EXPECT_EQ(Form3::IsLeapYear(y), year{y}.is_leap()) << y;
    // Typed years are judged as doubles, far outside any integer type too.
    EXPECT_TRUE(Form3::IsLeapYear(4e15));
    EXPECT_FALSE(Form3::IsLeapYear(1e15 + 100));
    EXPECT_FALSE(Form3::IsLeapYear(2004.5));
}

} // namespace
