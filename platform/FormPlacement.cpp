// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Where the window system puts a form's window: the placement of a window whose top is left
// to the window manager, and the moves the window system reports for the others.
#include "Form.h"

#include "Twips.h"
#include "internal/FormNative.h"
#include "internal/TopWindow.h"
#include "internal/WindowPlace.h"

#include <QPoint>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace platform {

namespace {
// How long after the first exposure of a window whose top the window manager chooses a move
// report may still come as its placement (fluxbox: a few milliseconds).
constexpr int PlacementWaitMs = 100;
} // namespace

// A window whose top was left to the window system is put by the window manager around its
// mapping: before it (openbox, mutter) or with a move right after the first exposure (fluxbox
// maps the window where it was created and then moves it). The first move the window system
// reports once the window is shown is that placement; when none comes soon after the first
// exposure, the window stays where the server has it.
void Form::WatchPlacement() {
    if (topSet_ || placementWatched_) return;
    QWindow* handle = native_->window->windowHandle();
    if (!handle) return;
    placementWatched_ = true;
    auto* watcher = new PlacementWatcher(handle, [this] {
        QTimer::singleShot(PlacementWaitMs, native_->window.get(), [this] {
            if (topSet_) return;
            // The server's answer, not the toolkit's, which may not have heard of the placement.
            const std::optional<QPoint> real = RealOuterPosition(native_->window.get());
            PlacedByWindowSystem(real ? real->y() : native_->window->frameGeometry().y());
        });
    });
    handle->installEventFilter(watcher);
}

void Form::PlacedByWindowSystem(int yPx) {
    top_ = double(yPx) * TwipsPerPixel;
    topSet_ = true;
    ApplyGeometry();
}

void Form::WindowSystemMoved(int x, int y) {
    if (topSet_) {
        native_->place->Reported(x, y);
    } else if (placementWatched_) {
        // The window manager's placement of a shown window whose top it chooses (see
        // WatchPlacement).
        PlacedByWindowSystem(y);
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
