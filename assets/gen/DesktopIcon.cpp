// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The desktop's icon for the program (menus, task bars, software centres): the clock's own dial
// at three o'clock, as a white face in the dial's black rim and silver ring, with black ticks
// and hands and the red second hand towards half past seven. The white face reads on a dark
// panel, the rim and ring on a light one. One list of shapes is both painted into each PNG
// size and written as the scalable SVG.
#include "Drawings.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

struct Shape {
    enum Kind { Disc, Stroke } kind;
    double x1, y1, x2, y2; // a disc: centre (x1, y1), radius x2
    double width;
    bool roundEnds;
    QRgb colour;
};

const QRgb Black = qRgb(0, 0, 0);
const QRgb RingGrey = qRgb(192, 192, 192);
const QRgb InnerGrey = qRgb(109, 109, 109);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);

// The shapes of an icon `size` pixels wide, from the back to the front. Widths follow the
// 256-pixel drawing but never fall below what a small size needs to show: the rim keeps a
// pixel and a half, so that the outline stays dark on a light panel also along the diagonals,
// the ring and the hands at least a pixel or two, and the straight hands and ticks stay centred
// on the pixel grid, so that they are crisp at 16 pixels.
std::vector<Shape> ShapesFor(int size) {
    const double s = size, k = s / 256, c = s / 2;
    const double outer = c - std::max(0.5, 2 * k);
    const double rim = std::max(1.5, 10 * k);
    const double ring = std::max(1.0, 14 * k);
    // Below 24 pixels the ring's dark inner line and the ticks would only blur the face: the
    // smallest icons show the rim, the ring, the face and the hands.
    const bool small = size < 24;
    const double inner = small ? 0 : std::max(0.5, 4 * k);
    const double face = outer - rim - ring - inner;

    std::vector<Shape> shapes{
        {Shape::Disc, c, c, outer, 0, 0, false, Black},
        {Shape::Disc, c, c, outer - rim, 0, 0, false, RingGrey},
    };
    if (!small) shapes.push_back({Shape::Disc, c, c, outer - rim - ring, 0, 0, false, InnerGrey});
    shapes.push_back({Shape::Disc, c, c, face, 0, 0, false, White});
    // Ticks at 12, 3, 6 and 9 along the face's edge.
    if (!small) {
        const double tickW = std::max(2.0, std::round(14 * k)), tickL = std::max(2.0, 20 * k);
        const double tickOut = face - std::max(1.0, 8 * k), tickIn = tickOut - tickL;
        for (const auto& [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}})
            shapes.push_back({Shape::Stroke, c + dx * tickIn, c + dy * tickIn, c + dx * tickOut,
                              c + dy * tickOut, tickW, false, Black});
    }
    // The minute hand to 12, the shorter and wider hour hand to 3, the second hand on top.
    const double minuteW = std::max(2.0, std::round(14 * k)), hourW = std::max(2.0, std::round(20 * k));
    shapes.push_back({Shape::Stroke, c, c, c, c - face * 0.68, minuteW, true, Black});
    shapes.push_back({Shape::Stroke, c, c, c + face * 0.5, c, hourW, true, Black});
    const double secondL = face * 0.72 / std::sqrt(2.0);
    shapes.push_back({Shape::Stroke, c, c, c - secondL, c + secondL, std::max(1.5, 6 * k), true, Red});
    const double hub = std::max(1.0, 14 * k);
    shapes.push_back({Shape::Disc, c, c, hub, 0, 0, false, Black});
    return shapes;
}

std::string Hex(QRgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
    return text;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

QImage MakeDesktopIcon(int size) {
    QImage img = BlankTransparent(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Shape& sh : ShapesFor(size)) {
        if (sh.kind == Shape::Disc) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(sh.colour));
            p.drawEllipse(QPointF(sh.x1, sh.y1), sh.x2, sh.x2);
        } else {
            p.setPen(
                QPen(QColor(sh.colour), sh.width, Qt::SolidLine, sh.roundEnds ? Qt::RoundCap : Qt::FlatCap));
            p.drawLine(QPointF(sh.x1, sh.y1), QPointF(sh.x2, sh.y2));
        }
    }
    p.end();
    return img;
}

std::string DesktopIconSvg() {
    // The licence lines are split so that this source is not read as a licence statement.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- SPDX"
                      "-FileCopyrightText: 2026 Velmo developers -->\n"
                      "<!-- SPDX"
                      "-License-Identifier: MIT -->\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n";
    for (const Shape& sh : ShapesFor(256)) {
        if (sh.kind == Shape::Disc) {
            svg += "  <circle cx=\"" + Number(sh.x1) + "\" cy=\"" + Number(sh.y1) + "\" r=\"" +
                   Number(sh.x2) + "\" fill=\"" + Hex(sh.colour) + "\"/>\n";
        } else {
            svg += "  <line x1=\"" + Number(sh.x1) + "\" y1=\"" + Number(sh.y1) + "\" x2=\"" + Number(sh.x2) +
                   "\" y2=\"" + Number(sh.y2) + "\" stroke=\"" + Hex(sh.colour) + "\" stroke-width=\"" +
                   Number(sh.width) + "\" stroke-linecap=\"" + (sh.roundEnds ? "round" : "butt") + "\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace assetgen
