// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "LocalClock.h"

#include <algorithm>
#include <ctime>

#include <time.h>

namespace platform {

LocalTime SystemLocalTime(long long* tzCheckedMinute) {
    // One reading: the date, the time and the weekday all belong to the same instant.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The time zone is looked up again once a minute, not on every reading: looking it up
    // stats /etc/localtime, twenty times a second otherwise. Daylight saving needs no look-up.
    const long long minute = (long long)ts.tv_sec / 60;
    bool zoneLookedUp = false;
    if (!tzCheckedMinute || *tzCheckedMinute != minute) {
        tzset();
        zoneLookedUp = true;
        if (tzCheckedMinute) *tzCheckedMinute = minute;
    }
    // The broken-down time changes once a second, and the ticks come twenty times a second:
    // it is worked out once per new second (and after every look-up of the zone). It depends
    // on nothing but the second and the zone, so one cache serves every caller of the thread.
    struct Broken {
        std::time_t secs = -1;
        std::tm tm{};
    };
    thread_local Broken last;
    const std::time_t secs = ts.tv_sec;
    if (zoneLookedUp || secs != last.secs) {
        localtime_r(&secs, &last.tm);
        last.secs = secs;
    }
    const std::tm& t = last.tm;
    LocalTime lt;
    lt.year = t.tm_year + 1900;
    lt.month = t.tm_mon + 1;
    lt.day = t.tm_mday;
    lt.hour = t.tm_hour;
    lt.minute = t.tm_min;
    lt.second = std::min(t.tm_sec, 59); // a leap second shows as :59
    lt.millisecond = int(ts.tv_nsec / 1000000);
    lt.weekday = t.tm_wday + 1; // Sunday is 1
    return lt;
}

} // namespace platform
