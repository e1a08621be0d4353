// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the native client area of a form or a picture area.
#include <QPointF>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPaintEvent;

namespace platform {

class Canvas;

// The client area of a form or a picture area: paints its canvas and passes mouse events on,
// with the buttons as the handlers count them (the toolkit's left, right and middle bits).
class ClientArea : public QWidget {
  public:
    enum class Of { Form, Picture };
    // `origin` is the screen position, in pixels, of the client origin as its holder last set
    // it (not as the window system reports it, which lags behind a move on X11).
    ClientArea(QWidget* parent, Canvas& canvas, Of holder, std::function<QPointF()> origin);
    std::function<void(int, double, double)> down, move;
    std::function<void()> dbl;
    Of Holds() const { return holder_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    // Positions are measured from where the client area was last placed, so the drag rule
    // sees the same arithmetic however late the window system carries out a move.
    QPointF ClientPos(QMouseEvent* e) const;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    Canvas& canvas_;
    Of holder_;
    std::function<QPointF()> origin_;
};

} // namespace platform
