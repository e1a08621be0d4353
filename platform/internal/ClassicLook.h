// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the look every window of the program has on every desktop.
#include <QPalette>

namespace platform {

// The toolkit's own light colours, as it chooses them where no desktop theme gives any.
QPalette ClassicPalette();

// The toolkit's own style with the classic light colours, whatever the desktop's theme says:
// the windows give their backgrounds themselves (white, lavender, black panels), and a dark
// theme's light text, dark text boxes and menu bars on them would be unreadable. The boxes keep
// their button order and icons too. Under a desktop without a theme nothing changes: these are
// the toolkit's defaults there.
void ApplyClassicLook();

} // namespace platform
