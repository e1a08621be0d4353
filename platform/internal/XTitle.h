// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A window's title written on X11 straight through the connection.
#include <string>

class QWidget;

namespace platform {

// Sets a window's title as _NET_WM_NAME and WM_NAME; false when it cannot (no X, no native
// window yet, a title that is not plain ASCII), and the toolkit's own way must be taken. The
// clock's caption changes every second for as long as the program runs, and the toolkit also
// sends WM_NAME through the X library, which keeps a record of every such request that nothing
// ever reads back: some bytes of heap a second, for ever.
bool SetTitleDirectly(QWidget* window, const std::string& title);

} // namespace platform
