// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What the program does with the window system's close request for one of its windows, or
// with the end of one at another program's hands: the form's close handling, a box's answer.
#include "WindowSystemRequests.h"

#include "Form.h"
#include "MessageBoxes.h"
#include "internal/CloseRequests.h"
#include "internal/TopWindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace platform {

namespace {

// Closes the window once the event being handled is done, as the toolkit's own close would.
void CloseLater(QWidget* w) {
    QPointer<QWidget> target(w);
    QMetaObject::invokeMethod(
        w,
        [target] {
            if (target) target->close();
        },
        Qt::QueuedConnection);
}

[[noreturn]] void MainWindowLost() {
    std::fputs("velmo: the clock's window was destroyed by another program; the clock ends.\n", stderr);
    std::fflush(stderr);
    // At once: every further request of the toolkit for that window would fail.
    _exit(1);
}

} // namespace

bool WindowSystemClose(QWidget* window) {
    if (!window || !window->isWindow()) return false;
    if (auto* top = dynamic_cast<TopWindow*>(window)) {
        if (BoxesOpen() > 0 && !IsMainWindow(top)) return false;
        CloseLater(window);
        return true;
    }
    // A box: the one on top closes as the toolkit closes it; one whose answer acts at once
    // is answered also from below other boxes; one below another box waits for it.
    QWidget* modal = QApplication::activeModalWidget();
    if (window == modal || !modal || IsAnsweredAtOnce(window)) {
        CloseLater(window);
        return true;
    }
    return false;
}

void WindowSystemDestroyed(QWidget* window) {
    if (!window || !window->isWindow()) return;
    if (IsMainWindow(window)) MainWindowLost();
    QPointer<QWidget> target(window);
    if (auto* top = dynamic_cast<TopWindow*>(window)) {
        // Only a shown form is open: an unloaded one is hidden and goes once its boxes close.
        if (!top->OwnerForm().Visible()) return;
        // Its close handler, which no box refuses: the window is gone whatever the program says.
        QMetaObject::invokeMethod(
            window,
            [target] {
                if (auto* t = static_cast<TopWindow*>(target.data()); t && t->OwnerForm().Visible())
                    t->OwnerForm().Form_QueryClose();
            },
            Qt::QueuedConnection);
        return;
    }
    // A box closes as its close button closes it, also from under the boxes above it: its
    // answer is given now, and its handler goes on once those have closed.
    if (window->isVisible()) CloseLater(window);
}

} // namespace platform
