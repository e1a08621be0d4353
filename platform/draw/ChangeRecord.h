// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What drawing changed on an image since the last refresh: the primitives grow it by exactly
// the pixels they changed, and the refresh takes it and puts only that part on the screen.
#include "PixelRect.h"

namespace platform {

class ChangeRecord {
  public:
    // Where the primitives record the pixels they change.
    PixelRect* Target() { return &changed_; }
    // Counts the whole image of w x h pixels as changed.
    void All(int w, int h) { changed_.Unite(0, 0, w, h); }
    // The part that changed since the last call, clipped to an image of w x h pixels, and
    // starts afresh.
    PixelRect Take(int w, int h);

  private:
    PixelRect changed_;
};

} // namespace platform
