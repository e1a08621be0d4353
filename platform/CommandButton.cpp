// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "CommandButton.h"

#include "Container.h"
#include "internal/PngFile.h"

#include <QIcon>
#include <QPushButton>

namespace platform {

// Wraps a QPushButton in a Control, whose destructor deletes it; user clicks and Click() both
// reach OnClick through the one connection made here.
CommandButton::CommandButton(Container& parent, int left, int top, int width, int height,
                             const std::string& caption)
    : Control(new QPushButton(QString::fromStdString(caption), parent.ClientWidget()), left, top, width,
              height) {
    auto* b = static_cast<QPushButton*>(Widget());
    // Enter and Escape trigger no button of ours.
    b->setAutoDefault(false);
    b->setDefault(false);
    // OnClick is read at each click, so it may be assigned after construction or left empty.
    QObject::connect(b, &QPushButton::clicked, [this] {
        if (OnClick) OnClick();
    });
}

std::string CommandButton::Caption() const {
    return static_cast<QPushButton*>(Widget())->text().toStdString();
}

void CommandButton::SetPicture(const std::string& resource) {
    auto* b = static_cast<QPushButton*>(Widget());
    const QIcon& icon = SharedIcon(resource);
    b->setIcon(icon);
    // Replaces the style's default icon size with the picture's first listed one; value(0) yields
    // an invalid QSize if there is none.
    b->setIconSize(icon.availableSizes().value(0));
}

void CommandButton::Click() {
    // Does nothing while the button is disabled.
    static_cast<QPushButton*>(Widget())->click();
}

} // namespace platform
