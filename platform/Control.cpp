// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Control.h"

#include "platform/draw/TextFont.h"

#include <QFont>
#include <QWidget>

namespace platform {

Control::Control(QWidget* widget, int left, int top, int width, int height)
    : PlacedWidget(left, top, width, height) {
    SetNative(widget);
    // A press or move over a control belongs to the control: it never reaches the window
    // behind it, where it would start a drag.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setGeometry(left, top, width, height);
    widget->show();
}

Control::~Control() {
    delete Native();
}

void Control::SetFont(const FontSpec& f) {
    font_ = f;
    Native()->setFont(MakeFont(f.face, f.points, f.bold));
}

void Control::SetFocus() {
    // A hidden or disabled control takes no focus (the toolkit would keep the request for a
    // hidden one and give it the focus once it is shown).
    QWidget* w = Native();
    if (!w->isEnabled() || !w->isVisibleTo(w->window())) return;
    w->setFocus(Qt::OtherFocusReason);
}
bool Control::HasFocus() const {
    return Native()->hasFocus();
}

void SetTabOrder(const std::vector<Control*>& order) {
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

} // namespace platform
