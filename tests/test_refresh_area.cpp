// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What a refresh puts on the screen: exactly the box of the pixels that drawing changed since
// the last refresh, and nothing when drawing only repainted pixels in the colours they had.
#include "platform/draw/Canvas.h"
#include "platform/draw/PixelRect.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace platform;

namespace {

// The box of the pixels in which two images differ.
PixelRect Differing(const QImage& a, const QImage& b) {
    PixelRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r.Unite(x, y, x + 1, y + 1);
    return r;
}

std::string Text(const PixelRect& r) {
    if (r.Empty()) return "empty";
    return std::to_string(r.l) + "," + std::to_string(r.t) + " to " + std::to_string(r.r) + "," +
           std::to_string(r.b);
}

TEST(RefreshArea, IsTheBoxOfThePixelsThatChanged) {
    Canvas strip(40, 10, vbBlack);
    strip.FillBox(5, 2, 9, 6, vbGreen);
    const std::pair<const char*, std::function<void(Canvas&)>> draws[] = {
        {"line", [](Canvas& c) { c.Line(49, 49, 64.8333, 31.5, vbRed); }},
        {"line over white", [](Canvas& c) { c.Line(49, 49, 20, 70, vbWhite); }},
        {"box", [](Canvas& c) { c.FillBox(10, 10, 132, 20, vbBlack); }},
        {"circle", [](Canvas& c) { c.Circle(49, 49, 47, vbBlue); }},
        {"rounded rectangle", [](Canvas& c) { c.RoundRect(2, 2, 60, 40, 10, 10); }},
        {"copy", [&strip](Canvas& c) { c.CopyFrom(strip, 0, 0, 14, 10, 30, 30); }},
        {"text",
         [](Canvas& c) {
             c.ForeColor = vbYellow;
             c.CurrentX = 10, c.CurrentY = 10;
             c.Print("2001年9月15日（土）");
         }},
    };
    for (const auto& [name, draw] : draws) {
        Canvas c(140, 100, vbWhite);
        c.FillBox(40, 40, 60, 60, vbBlack); // something under part of every drawing
        c.TakeDirty();
        const QImage before = std::as_const(c).Image().copy();
        draw(c);
        const PixelRect want = Differing(before, std::as_const(c).Image());
        EXPECT_EQ(Text(c.TakeDirty()), Text(want)) << name;
        // The same drawing again changes no pixel and puts nothing on the screen.
        draw(c);
        EXPECT_EQ(Text(c.TakeDirty()), "empty") << name << ", drawn again";
    }
}

} // namespace
