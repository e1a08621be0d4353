// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TextBox.h"

#include "Container.h"

#include <QLineEdit>

#include <limits>

namespace platform {

TextBox::TextBox(Container& parent, int left, int top, int width, int height)
    : Control(new QLineEdit(parent.ClientWidget()), left, top, width, height) {}

std::string TextBox::Text() const {
    // The cast holds because the constructor hands Control a QLineEdit.
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}
void TextBox::SetText(const std::string& text) {
    static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(text));
}
void TextBox::SetMaxLength(int chars) {
    // Zero or less lifts the limit: 0 becomes the largest int, while 5 stays 5. Text already
    // longer than the new limit is cut by Qt.
    static_cast<QLineEdit*>(Widget())->setMaxLength(chars > 0 ? chars : std::numeric_limits<int>::max());
}

} // namespace platform
