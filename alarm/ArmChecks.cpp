// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "alarm/ArmChecks.h"

#include "calendar/CalendarRules.h"
#include "platform/NumberText.h"
#include "platform/Platform.h"

#include <cmath>
#include <optional>

using namespace platform;

namespace {

struct NotANumber {};

// The whole parts of the five texts, each read the first time it is asked for.
class TypedValues {
  public:
    explicit TypedValues(const std::array<std::string, 5>& texts) : texts_(texts) {}
    double operator[](std::size_t field) {
        if (!read_[field]) {
            const std::optional<double> v = ReadNumber(texts_[field]);
            if (!v) throw NotANumber{};
            // The largest whole number not above it: 12.9 is 12 and -0.5 is -1.
            read_[field] = std::floor(*v);
        }
        return *read_[field];
    }

  private:
    const std::array<std::string, 5>& texts_;
    std::array<std::optional<double>, 5> read_;
};

// The days of a month of a typed year, by the calendar's own rule; the year stays a double.
// The month check has put the month in 1..12.
int TypedMonthDays(double year, double month) {
    return DaysInMonth(year, int(month));
}

ArmResult Refuse(const char* message, int flags) {
    ArmResult r;
    r.kind = ArmResult::Refused;
    r.message = message;
    r.flags = flags;
    return r;
}

} // namespace

ArmResult RunArmChecks(const Module1& m, const std::array<std::string, 5>& texts) {
    if (m.AL_Flag[4] == 0) return Refuse("まずタイマー番号を選択してね！", MB_OK);
    for (const std::string& t : texts)
        if (t.empty()) return Refuse("値を入力してください", MB_OK | MB_ICONERROR);

    TypedValues v(texts);
    try {
        // Year, month, day, hour and minute are v[0] .. v[4]; each comparison reads the clock
        // state of the latest tick.
        if (v[0] < m.NowYear) return Refuse("年の入力が不正です", MB_OK | MB_ICONERROR);
        if (v[1] < 1 || v[1] > 12 || (v[0] == m.NowYear && v[1] < m.NowMonth))
            return Refuse("月の入力が不正です", MB_OK | MB_ICONERROR);
        // A day beyond the length of its month (31 April, 29 February of a common year) would
        // be an alarm that can never come; it is refused like any other day out of range.
        if (v[2] < 1 || v[2] > 31 || (v[0] == m.NowYear && v[1] == m.NowMonth && v[2] < m.NowDay) ||
            v[2] > TypedMonthDays(v[0], v[1]))
            return Refuse("日にちの入力が不正です", MB_OK | MB_ICONERROR);
        if (v[3] < 0 || v[3] > 23) return Refuse("時間の入力が不正です", MB_OK | MB_ICONERROR);
        if (v[4] < 0 || v[4] > 59) return Refuse("分の入力が不正です", MB_OK | MB_ICONERROR);
        const bool today = v[0] == m.NowYear && v[1] == m.NowMonth && v[2] == m.NowDay;
        if (today && v[3] < m.NowHour) return Refuse("時間の入力が不正です", MB_OK | MB_ICONERROR);
        // The current minute itself passes.
        if (today && v[3] == m.NowHour && v[4] < m.NowMinute)
            return Refuse("分の入力が不正です", MB_OK | MB_ICONERROR);

        ArmResult r;
        r.kind = ArmResult::Accepted;
        r.y = v[0], r.m = v[1], r.d = v[2], r.h = v[3], r.mi = v[4];
        return r;
    } catch (const NotANumber&) {
        ArmResult r;
        r.kind = ArmResult::BadText;
        return r;
    }
}
