// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Where the window system puts a form's window: the placement of a window whose top is left
// to the window manager, and the places it keeps the others at (see internal/WindowPlace.h).
#include "Form.h"

#include "FormNative.h"
#include "Twips.h"
#include "internal/WindowPlace.h"

namespace platform {

void Form::WindowSystemMoved(int x, int y) {
    native_->place->Reported(x, y);
}

void Form::WindowSystemPlaced(int x, int y, bool placement) {
    if (!placement) {
        Adopt(x, y);
    } else {
        // The window manager's placement of a shown window whose top it chooses: the top is
        // its, the left edge the program's.
        top_ = double(y) * TwipsPerPixel;
        topSet_ = true;
        ApplyGeometry();
    }
}

// Where the window system keeps the window, when that is not where it was asked to be.
void Form::Adopt(int x, int y) {
    if (x == TwipsToPixels(left_) && y == TwipsToPixels(top_)) return;
    left_ = double(x) * TwipsPerPixel;
    top_ = double(y) * TwipsPerPixel;
    requestedX_ = x, requestedY_ = y;
}

} // namespace platform
