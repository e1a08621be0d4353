// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A form's visibility: shown and hidden on the window system once the handler that changed it
// has returned, and the program's first window shown before its children.
#include "Form.h"

#include "FormNative.h"
#include "internal/Accessibility.h"
#include "internal/Focus.h"
#include "internal/TopWindow.h"
#include "internal/WindowPlace.h"

#include <QMetaObject>
#include <QWidget>

#include <vector>

namespace platform {

void ShowBeforeChildren(QWidget* window) {
    std::vector<QWidget*> held;
    for (QObject* o : window->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && child->isVisibleTo(window)) {
            child->setVisible(false);
            held.push_back(child);
        }
    }
    window->show();
    for (QWidget* child : held)
        child->setVisible(true);
}

void Form::Show() {
    visible_ = true;
    ScheduleVisibility();
}

void Form::Hide() {
    visible_ = false;
    ScheduleVisibility();
}

// The native window follows the form's visibility once the handler that changed it has
// returned. A hide and a show within one handler (moving to the corner, switching faces) then
// never unmaps the window: an unmap makes the window manager drop the window's stacking
// state, and a map right behind it can lose the race and come back without staying on top.
void Form::ScheduleVisibility() {
    if (visibilityPending_) return;
    visibilityPending_ = true;
    QMetaObject::invokeMethod(
        native_->window.get(), [this] { SyncVisibility(); }, Qt::QueuedConnection);
}

void Form::SyncVisibility() {
    visibilityPending_ = false;
    QWidget* w = native_->window.get();
    if (w->isVisible() == visible_) {
        // Hidden and shown again within one handler: the controls it hid give up the focus.
        if (visible_) KeepFocusUsable(w);
        return;
    }
    if (visible_) {
        if (ProgramShown()) {
            w->show();
        } else {
            ShowBeforeChildren(w);
            ProgramFirstShown();
        }
        if (topmostSet_) w->raise();
        ActivateShown(w);
        native_->place->Shown(topSet_);
    } else {
        w->hide();
        native_->place->Hidden();
    }
}

} // namespace platform
