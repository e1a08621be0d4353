// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The checks of the arm button, in their fixed order, on the five texts as typed.
#include "app/Module1.h"

#include <array>
#include <string>

struct ArmResult {
    enum Kind {
        Accepted, // every check passed; the whole parts are below
        Refused,  // a check failed: show message with flags, change nothing
        BadText,  // a text that a check needed is not a number
    };
    Kind kind = Refused;
    std::string message;
    int flags = 0;
    // The whole parts of the typed year, month, day, hour and minute (Accepted only).
    double y = 0, m = 0, d = 0, h = 0, mi = 0;
};

// Runs the checks against the slot choice and the clock state of the latest tick. A text is
// read as a number only when the first check that needs it runs, so a check that fails before
// a bad text's own field is reached gives its own message.
ArmResult RunArmChecks(const Module1& m, const std::array<std::string, 5>& texts);
