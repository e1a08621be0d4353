// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the native client area of a form or a picture area.
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPaintEvent;

namespace platform {

class Canvas;
class Container;

// The client area of a form or a picture area: paints its canvas and passes mouse events on.
class ClientArea : public QWidget {
  public:
    ClientArea(QWidget* parent, Canvas& canvas, Container& owner);
    std::function<void(int, double, double)> down, move;
    std::function<void()> dbl;
    const Container& Owner() const { return owner_; }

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
    Container& owner_;
};

} // namespace platform
