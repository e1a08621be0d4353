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
    Region() { ++live_; }
    explicit Region(std::vector<Span> spans) : spans_(std::move(spans)) { ++live_; }
    Region(const Region& o) : spans_(o.spans_) { ++live_; }
    Region(Region&& o) noexcept : spans_(std::move(o.spans_)) { ++live_; }
    Region& operator=(const Region& o) = default;
    Region& operator=(Region&& o) noexcept = default;
    ~Region() { --live_; }

    const std::vector<Span>& Spans() const { return spans_; }
    bool Contains(int x, int y) const;
    bool Empty() const { return spans_.empty(); }
    // The smallest rectangle holding every pixel of the region.
    PixelRect Bounds() const;
    bool operator==(const Region& o) const;

    static long Live() { return live_; }

  private:
    std::vector<Span> spans_;
    static inline long live_ = 0;
};

} // namespace platform
