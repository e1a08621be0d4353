// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A window region: the set of pixels, in window coordinates (origin at the outer top-left
// corner, frame included), that stay visible.
#include "PixelRect.h"

#include <utility>
#include <vector>

namespace platform {

class Region {
  public:
    Region() = default;
    explicit Region(std::vector<Span> spans) : spans_(std::move(spans)) {}

    const std::vector<Span>& Spans() const { return spans_; }
    bool Contains(int x, int y) const;
    bool Empty() const { return spans_.empty(); }
    // The smallest rectangle holding every pixel of the region.
    PixelRect Bounds() const;
    bool operator==(const Region& o) const;

  private:
    std::vector<Span> spans_;
};

} // namespace platform
