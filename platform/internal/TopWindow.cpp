// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TopWindow.h"

#include "../Form.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMoveEvent>
#include <QWindow>

#include <utility>

namespace platform {

void TopWindow::closeEvent(QCloseEvent* e) {
    // The form decides what a close request does; the native window never closes itself.
    e->ignore();
    form_.Form_QueryClose();
}

void TopWindow::moveEvent(QMoveEvent* e) {
    // Only the window system's reports count; the toolkit also reports the program's own
    // moves at once, before they have taken effect.
    if (e->spontaneous()) form_.WindowSystemMoved(pos().x(), pos().y());
}

void TopWindow::contextMenuEvent(QContextMenuEvent* e) {
    // A right click is a mouse press of the form's own; only the keyboard's request is news.
    if (e->reason() != QContextMenuEvent::Keyboard) {
        e->ignore();
        return;
    }
    form_.Form_ContextMenuKey();
}

PlacementWatcher::PlacementWatcher(QObject* parent, std::function<void()> placed)
    : QObject(parent), placed_(std::move(placed)) {}

bool PlacementWatcher::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
        o->removeEventFilter(this);
        placed_();
        deleteLater();
    }
    return false;
}

} // namespace platform
