// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Focus.h"

#include "TopWindow.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

void FocusLeaves(QWidget* control) {
    QWidget* focused = control->window()->focusWidget();
    // isAncestorOf does not count the control itself, so that case is tested apart; focus
    // elsewhere in the window is left alone.
    if (focused && (focused == control || control->isAncestorOf(focused))) focused->clearFocus();
}

void KeepFocusUsable(QWidget* window) {
    if (window->focusWidget()) return;
    // The focus chain is a ring, so coming round to the window again ends the search; if no
    // control qualifies, the focus stays unset.
    for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain()) {
        if (c->window() == window && c->isEnabled() && c->isVisibleTo(window) &&
            (c->focusPolicy() & Qt::TabFocus)) {
            c->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ActivateShown(QWidget* window) {
    if (!QApplication::activeModalWidget()) window->activateWindow();
}

void ActivateAfterBox(QWindow* under) {
    QWidget* target = nullptr;
    QWidget* fallback = nullptr;
    // A box still open below is the one the user answers next.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        target = modal;
    } else {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!ShownFormWindow(w)) continue;
            // A match for `under` wins wherever it stands in the list; the first shown window is
            // remembered beside it and used only when nothing matches.
            if (under && w->windowHandle() == under) target = w;
            if (!fallback) fallback = w;
        }
        if (!target) target = fallback;
    }
    if (!target) return;
    target->raise();
    target->activateWindow();
}

} // namespace platform
