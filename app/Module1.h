// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's shared state: the clock state that every tick samples, and the alarm table.
#include <cstdint>
#include <string>

struct Module1 {
    // Clock state. Fields named Now... are written only by the tick.
    std::int16_t NowHour = 0;
    std::int16_t OldSecond = 0;
    std::int16_t NowSecond = 0;
    std::int16_t OldHour12 = 0;
    std::int16_t NowHour12 = 0;
    std::int16_t OldMinute = 0;
    std::int16_t NowMinute = 0;
    std::int16_t NowDay = 0;
    std::int16_t NowMonth = 0;
    std::int16_t NowYear = 0;
    std::string NowWeekday;

    // Alarm table, slots 1 to 3 (index 0 unused). The values are whole numbers held in
    // doubles; AL_Flag(1..3) are the armed flags and AL_Flag(4) the slot being set.
    double AL_Year[4] = {};
    double AL_Month[4] = {};
    double AL_Day[4] = {};
    double AL_Hour[4] = {};
    double AL_Min[4] = {};
    std::int16_t AL_Flag[5] = {};
};
