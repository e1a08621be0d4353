// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A form's shape: the window region, which cuts the native window to the form's outline.
#include "Form.h"

#include "FormNative.h"
#include "internal/TopWindow.h"

#include <QRegion>

#include <utility>

namespace platform {

namespace {

QRegion ToQRegion(const Region& r) {
    QRegion q;
    for (const Span& s : r.Spans())
        q += QRect(s.x0, s.y, s.x1 - s.x0, 1);
    return q;
}

} // namespace

void Form::ApplyRegion(Region r, bool redraw) {
    region_ = std::move(r);
    hasRegion_ = true;
    native_->window->setMask(ToQRegion(region_));
    if (redraw) native_->window->update();
}

} // namespace platform
