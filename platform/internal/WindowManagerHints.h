// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What the program asks of the window manager for its windows, and what it does when the
// window manager minimises one anyway. On X11 the hints are the ones EWMH window managers read
// (_MOTIF_WM_HINTS functions, _NET_WM_STATE, WM_TRANSIENT_FOR); on a platform without X (the
// offscreen one of the tests) only the watching of the window state remains.
#include <functional>
#include <string>

class QWidget;

namespace platform {

struct WindowHints {
    // A window with a caption holding only a close box: the window manager offers neither
    // minimising, maximising nor resizing.
    bool closeBoxOnly = false;
    // No task-bar button (_NET_WM_STATE_SKIP_TASKBAR).
    bool skipTaskbar = false;
};

// Watches a form's top-level window. When the window manager minimises it while `shown` says
// the program shows it, it comes back as it was, as a box does (none of the program's windows
// offers minimising).
void WatchFormWindow(QWidget* window, WindowHints hints, std::function<bool()> shown);

// Prepares a message box before it is shown: a close box only, transient for the program's
// window it belongs to (the box open below it, else the shown window that is active, else any
// shown window of the program), and brought back at once if the window manager minimises it.
void ApplyBoxHints(QWidget* box);

// Sets a window's title on X11 straight through the connection, as _NET_WM_NAME and WM_NAME;
// false when it cannot (no X, no native window yet, a title that is not plain ASCII), and the
// toolkit's own way must be taken. The clock's caption changes every second for as long as the
// program runs, and the toolkit also sends WM_NAME through the X library, which keeps a record
// of every such request that nothing ever reads back: some bytes of heap a second, for ever.
bool SetTitleDirectly(QWidget* window, const std::string& title);

} // namespace platform
