// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The X display named by DISPLAY, checked by the program itself: the toolkit aborts the
// program when it cannot connect, and waits forever on a server that never answers.
#include <string>

namespace platform {

enum class DisplayState {
    Usable,
    // No display named, or a name that cannot name one.
    Unnamed,
    // The connection was refused or broke off: nothing listens there.
    CannotOpen,
    // Something accepted the connection but gave no answer within the wait.
    NoAnswer,
    // The server answered but has no screen of the number asked for (":0.5").
    NoSuchScreen,
};

// Opens a connection to the display and closes it again; waits at most timeoutMs for the
// server's answer.
DisplayState CheckXDisplay(const char* display, int timeoutMs);

// The one line that tells the user why the clock cannot start on that display.
std::string DisplayProblem(DisplayState state, const char* display);

// The same check, run beside the program's start instead of before it: the toolkit opens its
// own connection meanwhile. When the check finds the display unusable, or no answer comes
// within timeoutMs, the program ends at once with DisplayProblem's line and status 1, whatever
// it is doing. The display must be named. At most one watch runs in a program.
void StartDisplayWatch(const char* display, int timeoutMs);

// Waits for the watch's answer and returns when the display is usable; it never returns when
// it is not (the watch ends the program).
void AwaitUsableDisplay();

// Ends the program with status 1 after the toolkit failed to open the display. When the watch
// finds a problem, its line is the one shown; when the display is usable, `line`.
[[noreturn]] void EndForDisplay(const std::string& line);

} // namespace platform
