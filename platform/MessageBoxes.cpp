// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "MessageBoxes.h"

namespace platform {

namespace {
// Only the user-interface thread opens boxes.
int boxesOpen = 0;
} // namespace

int BoxesOpen() {
    return boxesOpen;
}

BoxOpenScope::BoxOpenScope() {
    ++boxesOpen;
}

BoxOpenScope::~BoxOpenScope() {
    --boxesOpen;
}

} // namespace platform
