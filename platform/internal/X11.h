// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the toolkit's X connection, shared by every file that speaks to the X
// server itself.
#include <xcb/xcb.h>

#include <vector>

class QWidget;

namespace platform {

// The toolkit's X connection, or null on a platform without X11 windows.
xcb_connection_t* XConnection();

// The atom of `name` on the toolkit's connection, interned once and remembered (XCB_ATOM_NONE
// without a connection or when the server does not answer).
xcb_atom_t XAtom(const char* name);

// The root window of the connection's first screen (XCB_WINDOW_NONE without one).
xcb_window_t XRoot(xcb_connection_t* c);

// The atoms a window's property of type ATOM holds (none when it is unset or of another type).
std::vector<xcb_atom_t> XAtoms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property);

// The program's own top-level window (a form or a box) whose native window is `nativeId`, if any.
QWidget* ProgramWindowOf(unsigned long nativeId);

} // namespace platform
