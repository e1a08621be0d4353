// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Label.h"

#include "Container.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace platform {

Label::Label(Container& parent, int left, int top, int width, int height, const std::string& caption)
    : Control(new QLabel(QString::fromStdString(caption), parent.ClientWidget()), left, top, width, height),
      parent_(parent) {
    // A QLabel centres its text vertically by default; this keeps the caption at the top of a
    // taller label.
    static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The caption is not copied: the new label starts with an empty one.
std::unique_ptr<Label> Label::CopyOf(const Label& o) {
    auto copy = std::make_unique<Label>(o.parent_, o.Left(), o.Top(), o.Width(), o.Height(), std::string());
    copy->SetFont(o.Font());
    // Copied only if one was set, as SetBackColor also turns on filling, which would make a
    // see-through label opaque.
    if (o.hasBack_) copy->SetBackColor(o.back_);
    copy->SetVisible(false);
    return copy;
}

std::string Label::Caption() const {
    return static_cast<QLabel*>(Widget())->text().toStdString();
}
void Label::SetCaption(const std::string& text) {
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(text));
}

void Label::SetLabelFor(Control& control) {
    // With a buddy set, Qt takes an ampersand in a plain-text caption as marking a shortcut key.
    static_cast<QLabel*>(Widget())->setBuddy(control.Widget());
}

void Label::SetBackColor(Color c) {
    back_ = c;
    hasBack_ = true;
    QPalette pal = Widget()->palette();
    // Qt reads the value as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
    pal.setColor(QPalette::Window, QColor::fromRgb(0xFF000000u | c));
    Widget()->setPalette(pal);
    // Without this, Qt leaves a child widget's background unpainted, whatever its palette says.
    Widget()->setAutoFillBackground(true);
}

} // namespace platform
