// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What the program asks of the window manager for a window before it is mapped, in the hints
// EWMH window managers read (_MOTIF_WM_HINTS functions, _NET_WM_STATE). Nothing on a platform
// without X (the offscreen one of the tests).

class QWidget;

namespace platform {

struct WindowHints {
    // A window with a caption holding only a close box: the window manager offers neither
    // minimising, maximising nor resizing.
    bool closeBoxOnly = false;
    // No task-bar button (_NET_WM_STATE_SKIP_TASKBAR).
    bool skipTaskbar = false;
};

// Gives `window` its hints each time it is shown, before it is mapped; a state is asked of the
// window manager again once the window is mapped, in case it dropped it while the window was
// hidden.
void HintBeforeEachMap(QWidget* window, WindowHints hints);

// Whether the window is given no task-bar button before each map.
bool SkipsTaskbar(const QWidget* window);

// Asks the window manager to add a state (for example "_NET_WM_STATE_ABOVE") to a window it has
// mapped; does nothing without X.
void AskState(unsigned long window, const char* state);

// Asks the window manager to activate a window (also one it has minimised or hidden, as a task
// bar does); does nothing without X.
void AskActivation(unsigned long window);

} // namespace platform
