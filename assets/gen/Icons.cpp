// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The two window icons, 32 x 32 with transparency: the clock's (bare hands and tick marks,
// showing a quarter past twelve with the second hand at half past seven) and the calendar's
// (the same time on a small round face).
#include "Drawings.h"

#include "platform/draw/Spans.h"

namespace assetgen {

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);

void Box(QImage& img, int x0, int y0, int x1, int y1, QRgb c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            img.setPixel(x, y, c);
}

// A short red hand from the middle of the icon towards half past seven, one diagonal row of
// `width` pixels per step.
void RedHand(QImage& img, int length, int width) {
    for (int k = 1; k <= length; ++k)
        for (int t = 0; t < width; ++t)
            img.setPixel(16 - k - t, 16 + k, Red);
}

void Disc(QImage& img, int inset, QRgb c) {
    for (const platform::Span& s : platform::EllipseSpans(inset, inset, 32 - inset, 32 - inset))
        for (int x = s.x0; x < s.x1; ++x)
            img.setPixel(x, s.y, c);
}

} // namespace

QImage MakeClockIcon() {
    QImage img = BlankTransparent(32, 32);
    // The middle of the icon falls between pixels 15 and 16, so every mark is two pixels wide.
    Box(img, 15, 1, 16, 4, Black);   // 12
    Box(img, 27, 15, 30, 16, Black); // 3
    Box(img, 15, 27, 16, 30, Black); // 6
    Box(img, 1, 15, 4, 16, Black);   // 9
    Box(img, 15, 7, 16, 16, Black);  // hand to 12
    Box(img, 15, 15, 24, 16, Black); // hand to 3, as long
    RedHand(img, 4, 3);
    return img;
}

QImage MakeCalendarIcon() {
    QImage img = BlankTransparent(32, 32);
    Disc(img, 0, qRgb(192, 192, 192));
    Disc(img, 2, Black);
    Disc(img, 3, qRgb(255, 255, 255));

    // clang-format off
    const Pattern one{".#", "##", ".#", ".#", ".#"};
    const Pattern two{"###", "..#", "###", "#..", "###"};
    const Pattern three{"###", "..#", ".##", "..#", "###"};
    const Pattern six{"###", "#..", "###", "#.#", "###"};
    const Pattern nine{"###", "#.#", "###", "..#", "###"};
    // clang-format on
    Stamp(img, 13, 5, one, Black);
    Stamp(img, 16, 5, two, Black);
    Stamp(img, 24, 13, three, Black);
    Stamp(img, 14, 22, six, Black);
    Stamp(img, 5, 13, nine, Black);

    const QRgb hand = qRgb(128, 128, 128);
    Box(img, 15, 11, 16, 16, hand); // to 12
    Box(img, 15, 15, 21, 16, hand); // to 3
    RedHand(img, 4, 2);
    return img;
}

} // namespace assetgen
