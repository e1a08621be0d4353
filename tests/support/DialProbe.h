// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What the dial must look like after a tick, drawn independently of the clock's own code.
#include "clock/Form1.h"
#include "platform/draw/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::RGB;
using platform::vbBlack;
using platform::vbRed;
using platform::vbWhite;

// What the dial must look like: the picture, the white sweep of every minute and hour hand
// position, and the three current hands on top.
inline QImage ExpectedDial(const Form1& w, int second, int minute, int hourIdx, Color ring = 0) {
    platform::Canvas c(100, 100, vbWhite);
    c.SetPicture(QImage(":/velmo/dial.png"));
    if (ring) c.Circle(49, 49, 47, ring);
    auto line = [&](int k, double d, Color col) {
        const double x = w.SecData[k][1], y = w.SecData[k][2];
        const float px = d == 1.0 ? float(x) : float(49 + (x - 49) / d);
        const float py = d == 1.0 ? float(y) : float(49 + (y - 49) / d);
        c.Line(49, 49, px, py, col);
    };
    for (int k = 0; k < 60; ++k) {
        line(k, 1.0, vbWhite);
        line(k, 1.4, vbWhite);
    }
    line(second, 1.2, vbRed);
    line(minute, 1.0, vbBlack);
    line(hourIdx, 1.4, vbBlack);
    return c.Image().copy();
}

inline int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                if (++n <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                  << (a.pixel(x, y) & 0xFFFFFF) << ", expected "
                                  << (b.pixel(x, y) & 0xFFFFFF);
            }
    return n;
}

} // namespace
