// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What a form's window is called: its caption (the window system's title and a screen
// reader's name), its icon, and what a screen reader is told of it: its description, the name
// of the face drawn on it, announcements.
#include "Form.h"

#include "FormNative.h"
#include "internal/Accessibility.h"
#include "internal/PngFile.h"
#include "internal/TopWindow.h"
#include "internal/XTitle.h"

#include <QIcon>
#include <QString>

namespace platform {

void Form::SetCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    // The toolkit's title is what the accessibility bus reads, and a title the window system
    // is told directly never reaches it.
    SetAccessibleText(native_->window.get(), QAccessible::Name, text);
    if (SetTitleDirectly(native_->window.get(), text)) return;
    native_->window->setWindowTitle(QString::fromStdString(text));
}

void Form::SetAccessibleDescription(const std::string& text) {
    SetAccessibleText(native_->window.get(), QAccessible::Description, text);
}

void Form::SetFaceName(const std::string& text) {
    SetAccessibleText(native_->client, QAccessible::Name, text);
}

void Form::Announce(const std::string& text) {
    platform::Announce(native_->client, text);
}

void Form::SetIcon(const std::string& resource) {
    native_->window->setWindowIcon(SharedIcon(resource));
}

} // namespace platform
