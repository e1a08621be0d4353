// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: Shift+F10, the desktop's other key for a context menu.
class QObject;

namespace platform {

// Makes Shift+F10 ask the focused widget (else the active window) for its context menu, as the
// Menu key does: a text box opens its own menu, a form's window tells its form.
void ShiftF10OpensContextMenus(QObject* app);

} // namespace platform
