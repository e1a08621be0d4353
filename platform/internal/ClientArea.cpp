// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "ClientArea.h"

#include "platform/draw/Canvas.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

int ButtonsOf(Qt::MouseButtons b) {
    return (b & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)).toInt();
}

// Rows painted by one call: few enough that the raster engine keeps the work on this thread.
constexpr int PaintBandRows = 32;

int ButtonOf(Qt::MouseButton b) {
    return ButtonsOf(Qt::MouseButtons(b));
}

} // namespace

ClientArea::ClientArea(QWidget* parent, Canvas& canvas, Of holder, std::function<QPointF()> origin)
    : QWidget(parent), canvas_(canvas), holder_(holder), origin_(std::move(origin)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves without a button must reach the drag rule, which follows the pointer.
    setMouseTracking(true);
}

void ClientArea::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage* drawn = canvas_.Drawn();
    const QRect drawnRect = drawn ? drawn->rect() : QRect();
    const QColor back = QColor::fromRgb(0xFF000000u | canvas_.BackColor());
    // Drawn a band of rows at a time: Qt's raster engine hands a fill through a clip of many
    // rows (a window with a picture in it is painted through such a clip) to a pool of threads.
    // On a window this small they gain nothing, and each pooled thread leaves a heap arena of
    // its own behind for the rest of the program's life.
    for (const QRect& r : e->region()) {
        for (int y = r.top(); y <= r.bottom(); y += PaintBandRows) {
            const QRect band(r.left(), y, r.width(), std::min(PaintBandRows, r.bottom() + 1 - y));
            // The canvas holds pixels only where something has drawn; the rest of it, all of a
            // canvas that nothing has drawn on, is its back colour.
            const QRect inside = band & drawnRect;
            if (!inside.isEmpty()) p.drawImage(inside.topLeft(), *drawn, inside);
            if (inside == band) continue;
            for (const QRect& rest : QRegion(band).subtracted(inside))
                p.fillRect(rest, back);
        }
    }
}

QPointF ClientArea::ClientPos(QMouseEvent* e) const {
    const QPointF g = e->globalPosition();
    const QPointF o = origin_();
    return {g.x() - o.x(), g.y() - o.y()};
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    const QPointF p = ClientPos(e);
    if (down) down(ButtonOf(e->button()), p.x(), p.y());
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = ClientPos(e);
    if (move) move(ButtonsOf(e->buttons()), p.x(), p.y());
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        if (dbl) dbl();
    } else {
        mousePressEvent(e);
    }
}

} // namespace platform
