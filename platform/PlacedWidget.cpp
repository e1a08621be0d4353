// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "PlacedWidget.h"

#include "internal/Accessibility.h"
#include "internal/Focus.h"

#include <QObject>
#include <QString>
#include <QWidget>

namespace platform {

void PlacedWidget::SetNative(QWidget* widget) {
    native_ = widget;
    // The lambda writes into this object, so the widget must not outlive it: a derived
    // destructor's delete runs while native_ still exists.
    QObject::connect(widget, &QObject::destroyed, [this] { native_ = nullptr; });
}

void PlacedWidget::Move(int left, int top, int width, int height) {
    // The fields change first, so a Resizing override that asks for Left() or Width() already gets
    // the new values.
    left_ = left, top_ = top, width_ = width, height_ = height;
    Resizing(width, height);
    native_->setGeometry(left, top, width, height);
}

void PlacedWidget::SetVisible(bool v) {
    // Keeps what was asked for, not what is on screen: inside a hidden container it stays true.
    visible_ = v;
    native_->setVisible(v);
    if (!v) FocusLeaves(native_);
}

void PlacedWidget::SetToolTip(const std::string& text) {
    native_->setToolTip(QString::fromStdString(text));
}
std::string PlacedWidget::ToolTip() const {
    return native_->toolTip().toStdString();
}

void PlacedWidget::SetAccessibleName(const std::string& text) {
    SetAccessibleText(native_, QAccessible::Name, text);
}
void PlacedWidget::SetAccessibleDescription(const std::string& text) {
    SetAccessibleText(native_, QAccessible::Description, text);
}

} // namespace platform
