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

// The program's first show. The toolkit starts its accessibility bridge at the first word told
// to a screen reader (and at the first widget it shows), and that start waits for the session
// bus. Told while the first window is built, it would hold back the window's first frame; told
// right after the window is shown, it overlaps the window manager's work. So the program's
// first form maps its window before the window's children (ShowBeforeChildren), and what is
// told to a screen reader about a form's widgets before then waits, in the order given, until
// that show. The program is the forms alive together: once the last is destroyed, the next
// form built belongs to a new program, whose first show comes again (tests run programs one
// after another in one process).
void FormBuilt();
void FormDestroyed();
// Whether a form of the program has been shown.
bool ProgramShown();
// The program's first form has been shown: what waited is told now, and later words at once.
void ProgramFirstShown();

// Gives a widget of a form its accessible name or description (`which`); before the
// program's first show it waits for that show. A widget gone by then gets nothing; a text it
// already has is not told again.
void SetAccessibleText(QWidget* w, QAccessible::Text which, const std::string& text);

// Says `text` to a screen reader, through a notification that `client` (a form's client area)
// holds and shows for the bus alone; told like SetAccessibleText, but every time.
void Announce(QWidget* client, const std::string& text);

} // namespace platform
