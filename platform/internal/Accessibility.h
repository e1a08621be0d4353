// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: what a screen reader learns of the layer's own widgets.
#include <QAccessible>

#include <string>

class QWidget;

namespace platform {

// Gives the layer's native widgets their roles on the accessibility bus: a form's window is a
// window (a tool window a dialog), a picture area an image (a pane when it holds controls), a
// form's client area an image while it is named (a face drawn on the form). The toolkit's own
// choice for a plain widget is a filler, which screen readers pass over. Text boxes read their
// text as one run of attributes (see TextBoxAccessible in the source).
void InstallAccessibleRoles();

// Gives a widget of a form its accessible name or description (`which`), through the form's
// platform: right after the program's first window is shown if none has been yet (see
// Platform::TellScreenReader), else at once. A widget gone by then gets nothing; a text it
// already has is not told again.
void SetAccessibleText(QWidget* w, QAccessible::Text which, const std::string& text);

// Says `text` to a screen reader, through a notification that `client` (a form's client area)
// holds and shows for the bus alone; told like SetAccessibleText, but every time.
void Announce(QWidget* client, const std::string& text);

} // namespace platform
