// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Drawings.h"

namespace assetgen {

void Stamp(QImage& img, int x, int y, const Pattern& rows, QRgb ink) {
    // Each row is measured by itself, so rows may differ in length and an empty pattern draws
    // nothing.
    for (int j = 0; j < int(rows.size()); ++j) {
        const std::string_view row = rows[std::size_t(j)];
        for (int i = 0; i < int(row.size()); ++i) {
            // Ink falling outside the image is clipped, so a pattern may overhang an edge.
            if (row[std::size_t(i)] == '#' && img.valid(x + i, y + j)) img.setPixel(x + i, y + j, ink);
        }
    }
}

QImage Blank24(int w, int h, QRgb background) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(background);
    return img;
}

QImage BlankTransparent(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage starts with uninitialised pixels; without this fill, undrawn areas would show
    // garbage.
    img.fill(Qt::transparent);
    return img;
}

} // namespace assetgen
