#include "ClientArea.h"

#include "../Container.h"
#include "../MouseButtons.h"
#include "platform/draw/Canvas.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace platform {

namespace {

int ButtonsOf(Qt::MouseButtons b) {
    int v = 0;
    if (b & Qt::LeftButton) v |= vbLeftButton;
    if (b & Qt::RightButton) v |= vbRightButton;
    if (b & Qt::MiddleButton) v |= vbMiddleButton;
    return v;
}

int ButtonOf(Qt::MouseButton b) {
    return ButtonsOf(Qt::MouseButtons(b));
}

} // namespace

ClientArea::ClientArea(QWidget* parent, Canvas& canvas, Container& owner)
    : QWidget(parent), canvas_(canvas), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves without a button must reach the drag rule, which follows the pointer.
    setMouseTracking(true);
}

void ClientArea::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect();
    p.drawImage(r.topLeft(), std::as_const(canvas_).Image(), r);
}

QPointF ClientArea::ClientPos(QMouseEvent* e) const {
    const QPointF g = e->globalPosition();
    return {g.x() - owner_.ScreenClientX(), g.y() - owner_.ScreenClientY()};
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
