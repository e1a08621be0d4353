// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Region.h"

namespace platform {

// Tests and measures a set of pixels by a linear walk over its runs, which may come in any order.
bool Region::Contains(int x, int y) const {
    for (const Span& s : spans_)
        if (s.y == y && x >= s.x0 && x < s.x1) return true;
    return false;
}

PixelRect Region::Bounds() const {
    PixelRect r;
    for (const Span& s : spans_)
        r.Unite(s.x0, s.y, s.x1, s.y + 1);
    return r;
}

// Compares run by run in order, so the same pixels split or ordered differently count as unequal.
bool Region::operator==(const Region& o) const {
    if (spans_.size() != o.spans_.size()) return false;
    for (std::size_t i = 0; i < spans_.size(); ++i)
        if (spans_[i].y != o.spans_[i].y || spans_[i].x0 != o.spans_[i].x0 || spans_[i].x1 != o.spans_[i].x1)
            return false;
    return true;
}

} // namespace platform
