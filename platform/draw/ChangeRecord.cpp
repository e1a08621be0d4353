// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "ChangeRecord.h"

#include <algorithm>

namespace platform {

// Empties the record before clipping, so changes outside w x h are dropped, not kept for the next
// call.
PixelRect ChangeRecord::Take(int w, int h) {
    PixelRect d = changed_;
    changed_ = PixelRect{};
    d.l = std::max(d.l, 0), d.t = std::max(d.t, 0);
    d.r = std::min(d.r, w), d.b = std::min(d.b, h);
    return d.Empty() ? PixelRect{} : d;
}

} // namespace platform
