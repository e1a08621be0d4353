// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TopWindow.h"

#include "Minimised.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMoveEvent>
#include <QShowEvent>
#include <QWindow>

namespace platform {

void TopWindow::closeEvent(QCloseEvent* e) {
    // The form decides what a close request does; the native window never closes itself.
    e->ignore();
    if (closeAsked) closeAsked();
}

void TopWindow::moveEvent(QMoveEvent* e) {
    // Only the window system's reports count; the toolkit also reports the program's own
    // moves at once, before they have taken effect.
    if (e->spontaneous() && moved) moved(pos().x(), pos().y());
}

void TopWindow::showEvent(QShowEvent* e) {
    // Before the window is mapped: no base size. Left unset, the toolkit tells the window
    // manager its "none" scaled (at 200 %, a base size of -2 pixels), from which a window
    // manager that takes the window over later (fluxbox started after the clock) makes the
    // window 65534 pixels wide.
    if (QWindow* h = windowHandle()) h->setBaseSize(QSize(0, 0));
    QWidget::showEvent(e);
}

void TopWindow::contextMenuEvent(QContextMenuEvent* e) {
    // A right click is a mouse press of the form's own; only the keyboard's request is news.
    if (e->reason() != QContextMenuEvent::Keyboard) {
        e->ignore();
        return;
    }
    if (contextMenuKey) contextMenuKey();
}

bool IsFormWindow(const QWidget* w) {
    return dynamic_cast<const TopWindow*>(w) != nullptr;
}

bool ShownFormWindow(const QWidget* w) {
    return IsFormWindow(w) && w->isVisible() && !Minimised(w);
}

} // namespace platform
