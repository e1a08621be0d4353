#pragma once
// The X display named by DISPLAY, checked before the toolkit tries it: the toolkit aborts the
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

} // namespace platform
