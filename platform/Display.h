// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The X display named by DISPLAY, checked by the program itself before the toolkit starts: the
// toolkit aborts the program when it cannot connect, and waits forever on a server that never
// answers.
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

// Opens a connection to the display and closes it again; waits for the server's answer as long
// as it takes (CheckDisplayBeforeStart bounds the wait).
DisplayState CheckXDisplay(const char* display);

// The one line that tells the user why the clock cannot start on that display.
std::string DisplayProblem(DisplayState state, const char* display);

// Run first in main, before the application object exists. The clock places and stacks its own
// windows, which Wayland clients cannot do: unless the user chose a platform it runs on X
// (through XWayland under a Wayland session). On X it checks the display, waiting a few seconds
// at most for its answer. Returns 0 when the program can go on; otherwise it has told the user
// why on the standard error, and returns the program's exit status, 1.
int CheckDisplayBeforeStart();

// While the toolkit opens its platform, between these two calls, its messages wait, so that a
// failure there is one line: a fatal message (a platform plugin that cannot load, a display
// gone since the check) ends the program with status 1 and "velmo: the toolkit cannot start: "
// followed by what the toolkit said before it and its last word. The second call passes the
// waiting messages on to the standard error.
void HoldToolkitMessages();
void PassHeldToolkitMessages();

} // namespace platform
