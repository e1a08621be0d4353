// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the keyboard goes: a hidden or disabled control never holds the focus and never takes a
// key; a window the program shows becomes the active window with the focus on its first control
// in tab order; when a box closes, the window under it is active again, with its focus where it
// was. The toolkit does most of this itself: in the active window it moves the focus off a
// control that is hidden or disabled to the next one in tab order (round to the first), and a
// window it activates gives the focus to a control that can take it. What it leaves to us is
// below.
class QWidget;
class QWindow;

namespace platform {

// The control has just been hidden. If its window's focus is still on it (or inside it), the
// focus goes. Either no other control could take it, and the toolkit would leave it, and the
// keys, on the hidden one; or the window is not active, and the toolkit gives the focus to a
// shown control when it activates the window.
void FocusLeaves(QWidget* control);

// The window was hidden and shown again within one handler, so its native window never went
// and the toolkit does not activate it again: when no control holds its focus, the first in tab
// order that can take it does.
void KeepFocusUsable(QWidget* window);

// The window has just been shown by the program: it asks the window system to make it the
// active window, as openbox does not focus a utility window by itself, unless a message box is
// open, which keeps the activation.
void ActivateShown(QWidget* window);

// A message box has closed, and the window system makes no window active after it: the window
// it belonged to (its transient parent) is made the active window again, or, when that is gone,
// the box still open below, or a shown window of the program.
void ActivateAfterBox(QWindow* under);

} // namespace platform
