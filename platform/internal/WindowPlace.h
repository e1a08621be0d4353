// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: where a top-level window really is on the window system. The toolkit's own idea of a
// window's place is what it last asked for or last heard, which is exactly what may be wrong: a window
// manager keeps a window on the screen, ignores a frameless window's first placement, never answers a move.
// So while moves are on their way the form reads what it asked for, and once the window system
// has been quiet for a moment this looks where the window is (on X11 asking the server itself)
// and settles with the book of requests (MoveEchoes): at rest, asked for once more, or the real
// place adopted. Without X (the offscreen platform of the tests) the toolkit's platform window
// is the window system, and these read and set it.
#include "platform/MoveEchoes.h"

#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

class WindowPlace {
  public:
    // `adopt` is told the outer top-left corner, in pixels, where the window system keeps the
    // window when that is not where it was asked to be.
    WindowPlace(QWidget* window, std::function<void(int x, int y)> adopt);

    // The program asked for the outer top-left corner at (x, y) pixels.
    void Requested(int x, int y);
    // The window was shown; `placed`: at a place the program chose (not one left to the window
    // manager).
    void Shown(bool placed);
    void Hidden();
    // The window system reports the window's outer top-left corner at (x, y).
    void Reported(int x, int y);

  private:
    void Settle();

    QWidget* window_;
    std::function<void(int, int)> adopt_;
    MoveEchoes echoes_;
    QTimer settle_;
    // Counts the shows, so that the end of a placement is dropped once the window is hidden or
    // shown again.
    unsigned shows_ = 0;
};

// The outer top-left corner (the window manager's frame included) in screen pixels; none when
// the window has no native window.
std::optional<QPoint> RealOuterPosition(QWidget* window);

// Asks for the outer top-left corner to be at p, also when the toolkit believes it is there.
void AskOuterPosition(QWidget* window, QPoint p);

} // namespace platform
