// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The system's local clock, read once per tick.

namespace platform {

// One reading of the local clock: date, time and weekday all come from the same instant.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 0; // 1..7, Sunday is 1
};

// Reads the system's local clock once. A caller that keeps the minute of the last time-zone
// look-up in `tzCheckedMinute` has the zone looked up again only when the minute has changed;
// without it, every reading looks the zone up.
LocalTime SystemLocalTime(long long* tzCheckedMinute = nullptr);

} // namespace platform
