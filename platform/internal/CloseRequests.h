// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What the window system asks of the program's windows besides moving them: close requests,
// which the toolkit would drop for every window that a modal box blocks, and the program's X
// windows destroyed by another client; the layer above decides what each one does
// (platform/WindowSystemRequests.h).
class QWidget;

namespace platform {

// Routes the X connection's close requests (while a box is open) through `close` and the
// destruction of the program's X windows by another client through `destroyed`, for as long
// as the application runs; does nothing on a platform without X11 windows.
void WatchWindowSystemRequests(bool (*close)(QWidget*), void (*destroyed)(QWidget*));

// The program's main window: its close request goes through while a box is open, and the
// program cannot go on without it.
void MarkMainWindow(QWidget* window);
// A message box whose answer acts at once (given an `answered` action: Platform::MsgBox).
void MarkAnsweredAtOnce(QWidget* box);
bool IsMainWindow(const QWidget* window);
bool IsAnsweredAtOnce(const QWidget* box);

} // namespace platform
