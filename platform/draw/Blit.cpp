// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Blit.h"

#include <QImage>

#include <algorithm>

namespace platform {

void RasterRun(QImage& img, int y, int x0, int x1, Color c, PixelRect* changed) {
    if (y < 0 || y >= img.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width());
    if (x0 >= x1) return;
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    // The top byte is set because the comparisons below are on whole 32-bit values: without it an
    // opaque pixel of the same colour would count as different.
    const QRgb v = 0xFF000000u | c;
    // Only the ends are trimmed: for colour 5 over 5 7 5 7 5 the run becomes [1, 4), and the equal
    // pixel inside is rewritten and recorded too.
    while (x0 < x1 && row[x0] == v)
        ++x0;
    while (x1 > x0 && row[x1 - 1] == v)
        --x1;
    if (x0 == x1) return;
    std::fill(row + x0, row + x1, v);
    if (changed) changed->Unite(x0, y, x1, y + 1);
}

void RasterCopy(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
                PixelRect* changed) {
    for (int j = 0; j < h; ++j) {
        const int ty = dy + j, fy = sy + j;
        if (ty < 0 || ty >= dst.height() || fy < 0 || fy >= src.height()) continue;
        int x0 = 0, x1 = w;
        // Columns count within the block, so one pair of limits clips both images: with dx = -3
        // and sx = 0 the first is 3, which lands in column 0.
        x0 = std::max({x0, -dx, -sx});
        x1 = std::min({x1, dst.width() - dx, src.width() - sx});
        if (x0 >= x1) continue;
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(fy)) + sx;
        QRgb* to = reinterpret_cast<QRgb*>(dst.scanLine(ty)) + dx;
        while (x0 < x1 && from[x0] == to[x0])
            ++x0;
        while (x1 > x0 && from[x1 - 1] == to[x1 - 1])
            --x1;
        if (x0 == x1) continue;
        std::copy(from + x0, from + x1, to + x0);
        if (changed) changed->Unite(dx + x0, ty, dx + x1, ty + 1);
    }
}

Color RasterPixel(const QImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
    // Without the top byte the result can be compared with the colour given to RasterRun.
    return Color(img.pixel(x, y) & 0xFFFFFFu);
}

} // namespace platform
