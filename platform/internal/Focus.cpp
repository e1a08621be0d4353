// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// A control that may hold the focus: enabled, and shown within its window.
bool CanHoldFocus(const QWidget* w) {
    return w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
}

// The first control of the window after `from` in tab order that can take the focus.
QWidget* NextUsable(QWidget* top, QWidget* from) {
    for (QWidget* c = from->nextInFocusChain(); c && c != from; c = c->nextInFocusChain())
        if (c != top && c->window() == top && CanHoldFocus(c)) return c;
    return nullptr;
}

void MoveFocusOn(QWidget* top, QWidget* focused) {
    if (QWidget* next = NextUsable(top, focused)) {
        next->setFocus(Qt::TabFocusReason);
    } else {
        focused->clearFocus();
    }
}

class FocusGuard : public QObject {
  public:
    explicit FocusGuard(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            if (w->isEnabled() && w->isVisibleTo(w->window())) return false;
            if (w->hasFocus()) MoveFocusOn(w->window(), w);
            return true;
        case QEvent::FocusIn:
            if (!w->isEnabled() || !w->isVisibleTo(w->window())) {
                // Once the toolkit has finished giving it the focus.
                QPointer<QWidget> p(w);
                QMetaObject::invokeMethod(
                    w,
                    [p] {
                        if (p && p->hasFocus() && !(p->isEnabled() && p->isVisibleTo(p->window())))
                            MoveFocusOn(p->window(), p);
                    },
                    Qt::QueuedConnection);
            }
            return false;
        default:
            return false;
        }
    }
};

FocusGuard* Guard() {
    static QPointer<FocusGuard> guard;
    if (!guard) guard = new FocusGuard(qApp);
    return guard;
}

// A shown window of one of the program's forms (marked by WatchFormWindow).
bool ShownForm(const QWidget* w) {
    return w->property("velmoFormWindow").toBool() && w->isVisible() &&
           !(w->windowState() & Qt::WindowMinimized);
}

} // namespace

void GuardControlFocus(QWidget* control) {
    control->installEventFilter(Guard());
}

void FocusLeaves(QWidget* control) {
    QWidget* top = control->window();
    QWidget* focused = top->focusWidget();
    if (!focused || (focused != control && !control->isAncestorOf(focused))) return;
    if (CanHoldFocus(focused)) return;
    MoveFocusOn(top, focused);
}

void KeepFocusUsable(QWidget* window) {
    QWidget* focused = window->focusWidget();
    if (focused && CanHoldFocus(focused)) return;
    if (QWidget* first = NextUsable(window, window)) {
        first->setFocus(Qt::ActiveWindowFocusReason);
    } else if (focused) {
        focused->clearFocus();
    }
}

void ActivateShown(QWidget* window) {
    KeepFocusUsable(window);
    if (QApplication::activeModalWidget()) return;
    window->activateWindow();
}

void ActivateAfterBox(QWindow* under) {
    QWidget* target = nullptr;
    QWidget* fallback = nullptr;
    // A box still open below is the one the user answers next.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        target = modal;
    } else {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!ShownForm(w)) continue;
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
