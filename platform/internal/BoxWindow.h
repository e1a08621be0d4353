// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A message box's window, as the window manager is to treat it.

class QWidget;

namespace platform {

// Prepares a message box before it is shown: a close box only, transient for the program's
// window it belongs to (the box open below it, else the shown window that is active, else any
// shown window of the program), and brought back at once if the window manager minimises it.
void ApplyBoxHints(QWidget* box);

} // namespace platform
