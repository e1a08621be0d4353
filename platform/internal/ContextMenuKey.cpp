// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "ContextMenuKey.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

class ShiftF10Filter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F10 || k->modifiers() != Qt::ShiftModifier) return false;
        // The key reaches the native window first, then the widget that has the focus; the
        // widget is the one asked, as the toolkit asks it for the Menu key.
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isEnabled()) return false;
        const QPoint pos = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, w->mapToGlobal(pos), k->modifiers());
        QCoreApplication::sendEvent(w, &menu);
        return true;
    }
};

} // namespace

void ShiftF10OpensContextMenus(QObject* app) {
    app->installEventFilter(new ShiftF10Filter(app));
}

} // namespace platform
