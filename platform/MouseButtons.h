// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once

namespace platform {

// Mouse buttons as the handlers receive them, added together for the buttons held.
enum : int {
    vbLeftButton = 1,
    vbRightButton = 2,
    vbMiddleButton = 4,
};

} // namespace platform
