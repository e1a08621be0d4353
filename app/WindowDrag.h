// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The drag rule of the clock and the calendar. While the left button alone is held, each move
// shifts the window by 20 twips for each pixel between the pointer and the reference point,
// which then stays where it was; any other move makes the pointer the reference point. Top
// and Left are in twips and the pointer in pixels, so the window travels four thirds of the
// pointer's offset; no bound keeps it on the screen.
#include "platform/Form.h"
#include "platform/MouseButtons.h"

// `oldMouseX`, `oldMouseY`: the window's reference point, read and updated.
inline void DragWindow(platform::Form& form, double& oldMouseX, double& oldMouseY, int Button, double X,
                       double Y) {
    if (Button == platform::vbLeftButton) {
        form.SetTop(form.Top() + (Y - oldMouseY) * 20);
        Y = oldMouseY;
        form.SetLeft(form.Left() + (X - oldMouseX) * 20);
        X = oldMouseX;
    }
    oldMouseY = Y;
    oldMouseX = X;
}
