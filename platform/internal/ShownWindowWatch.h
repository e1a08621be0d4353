// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: a window the program shows stays on the screen when another program takes
// it off (an X UnmapWindow from a task bar or a tool), and a mapping that a window manager lost
// while it was starting is asked for again once it is ready. Learnt from the X server's events
// alone; nothing waits for an event that may never come.

namespace platform {

// Watches the X connection's events for as long as the application runs; does nothing on a
// platform without X11 windows.
void WatchShownWindows();

} // namespace platform
