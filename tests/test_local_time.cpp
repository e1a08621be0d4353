// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The system clock read as local time: the broken-down time is worked out once per new second,
// and a look-up of the time zone is never answered from what was worked out before it.
#include "platform/LocalClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct ZoneGuard {
    std::string saved;
    bool had = false;
    ZoneGuard() {
        if (const char* tz = std::getenv("TZ")) saved = tz, had = true;
    }
    ~ZoneGuard() {
        if (had)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// The second of the clock the program reads. std::time may read a coarser clock, which turns to
// the next second a few milliseconds after this one: a reading taken in between would then be
// compared with the second before.
std::time_t RealtimeSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

// Reads the clock in a zone, with a look-up of the zone forced by a minute not yet checked.
platform::LocalTime ReadIn(const char* zone) {
    setenv("TZ", zone, 1);
    long long checked = -1;
    return platform::SystemLocalTime(&checked);
}

TEST(LocalTime, AChangedZoneShowsAtTheNextLookUpEvenWithinTheSameSecond) {
    ZoneGuard guard;
    // Two readings within one second differ by the zones' offset; retried across a second
    // boundary, which would pair two different seconds.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const platform::LocalTime utc = ReadIn("UTC0");
        const platform::LocalTime tokyo = ReadIn("JST-9");
        if (utc.second != tokyo.second) continue;
        EXPECT_EQ((utc.hour + 9) % 24, tokyo.hour);
        EXPECT_EQ(utc.minute, tokyo.minute);
        const platform::LocalTime back = ReadIn("UTC0");
        if (back.second != utc.second) continue;
        EXPECT_EQ(back.hour, utc.hour);
        return;
    }
    FAIL() << "no two readings within one second";
}

TEST(LocalTime, MatchesTheCLibraryForTheSameSecond) {
    ZoneGuard guard;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    long long checked = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = RealtimeSecond();
        const platform::LocalTime a = platform::SystemLocalTime(&checked);
        const platform::LocalTime b = platform::SystemLocalTime(&checked); // from the cache
        if (RealtimeSecond() != before) continue;
        std::tm t{};
        localtime_r(&before, &t);
        for (const platform::LocalTime& r : {a, b}) {
            EXPECT_EQ(r.year, t.tm_year + 1900);
            EXPECT_EQ(r.month, t.tm_mon + 1);
            EXPECT_EQ(r.day, t.tm_mday);
            EXPECT_EQ(r.hour, t.tm_hour);
            EXPECT_EQ(r.minute, t.tm_min);
            EXPECT_EQ(r.second, std::min(t.tm_sec, 59));
            EXPECT_EQ(r.weekday, t.tm_wday + 1);
        }
        return;
    }
    FAIL() << "no two readings within one second";
}

} // namespace
