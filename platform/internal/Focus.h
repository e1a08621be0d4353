// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the keyboard goes, for every window and control of the program: a hidden or disabled
// control never holds the focus and never takes a key; a window the program shows becomes the
// active window with the focus on its first control in tab order; when a box closes, the window
// under it is active again, with its focus where it was. The toolkit keeps none of these by
// itself: hiding the focused control when no control after it can take the focus leaves the
// focus (and the keys) on the hidden one, a window manager that does not focus a new utility
// window leaves the keyboard with the window that had it, and a closed box leaves none active.
class QWidget;
class QWindow;

namespace platform {

// Holds a control's native widget to the promise for as long as it lives: a key that reaches
// it while it is hidden or disabled goes nowhere, and the focus moves on.
void GuardControlFocus(QWidget* control);

// The control has just been hidden or disabled: when its window's focus is on it (or inside
// it), the focus moves to the next control in tab order that can take it, or the window keeps
// no focused control at all.
void FocusLeaves(QWidget* control);

// The window is shown (or stays shown through a hide and show in one handler): its focus is on
// a control that can take it, the first in tab order when the one it had cannot.
void KeepFocusUsable(QWidget* window);

// The window has just been shown by the program: it asks the window system to make it the
// active window, also where the window manager would not focus it by itself (a utility
// window), unless a message box is open, which keeps the activation.
void ActivateShown(QWidget* window);

// A message box has closed: the window it belonged to (its transient parent) is made the
// active window again, or, when that is gone, the box still open below, or a shown window of
// the program.
void ActivateAfterBox(QWindow* under);

} // namespace platform
