// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
#include "app/RunningProgram.h"

// The alarm check that ends every tick. Slots 1 to 3 in order: an armed slot whose minute has
// come, or has passed without a tick falling in it, is freed, the slot choice in progress in
// the settings window is dropped, and then its notification box is shown. Ticks go on while
// the box is open; since the slot is freed first, each firing shows exactly one box.
void AlarmCheck(RunningProgram& program);

// Whether an armed slot is due at the clock state of the latest tick: the clock's (year,
// month, day, hour, minute) is equal to or later than the slot's.
bool AlarmDue(const Module1& m, int slot);
