// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A close request of the window system (a task bar's close command, Alt+F4, a logout) for one
// of the program's top-level windows, and the end of one at another program's hands, handled
// as the X connection handles each one it receives; a test sends its requests through here.
class QWidget;

namespace platform {

// While no message box is open, the window gets its close event. While one is open, a box
// keeps the user out of every window: only the main window's request goes through (it ends
// the program), the box on top is closed as the toolkit closes it, a box whose answer acts at
// once (the farewell box) is answered also from under the boxes above it, and every other
// request is refused. The close runs after the caller's event has been handled: the form's
// close handler may open a box of its own. Returns false when the request is refused.
bool WindowSystemClose(QWidget* window);

// Another program destroyed the window's native window (X DestroyWindow): a close that cannot
// be refused, also while boxes are open. A box counts as answered as its close button answers
// it (the farewell box then ends the program); a shown window of a form gets the form's close
// handling (the alarm window and the calendar unload, the clock comes back), its destruction
// waiting as always for the boxes of its handlers; the main window ends the program with one
// line and status 1. A window the program no longer shows (an unloaded form waiting for its
// boxes) needs nothing. Runs after the caller's event, as WindowSystemClose.
void WindowSystemDestroyed(QWidget* window);

} // namespace platform
