// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "alarm/AlarmCheck.h"

#include "alarm/AlarmText.h"

#include <array>

bool AlarmDue(const Module1& m, int n) {
    // The 24-hour value is compared, never the hour reduced to the dial. A slot whose minute
    // went by without a tick (a box held open, a suspended machine, a clock change) is due at
    // the first tick after it, so it fires once, late, instead of staying armed for good.
    const std::array<double, 5> now = {double(m.NowYear), double(m.NowMonth), double(m.NowDay),
                                       double(m.NowHour), double(m.NowMinute)};
    const std::array<double, 5> slot = {m.AL_Year[n], m.AL_Month[n], m.AL_Day[n], m.AL_Hour[n], m.AL_Min[n]};
    return now >= slot;
}

void AlarmCheck(RunningProgram& program) {
    Module1& m = program.State();
    for (int n = 1; n <= 3; ++n) {
        // Read afresh for every slot: the box of an earlier slot runs further ticks, which may
        // have fired this one already.
        if (!(m.AL_Flag[n] > 0)) continue;
        if (!AlarmDue(m, n)) continue;
        m.AL_Flag[n] = 0;
        m.AL_Flag[4] = 0;
        program.MsgBox(NotificationText(m, n), platform::MB_OK | platform::MB_SETFOREGROUND);
    }
}
