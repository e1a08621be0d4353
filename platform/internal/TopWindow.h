// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the native top-level window of a form, and the watcher of its first
// placement by the window system.
#include <QObject>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QContextMenuEvent;
class QMoveEvent;

namespace platform {

class Form;

class TopWindow : public QWidget {
  public:
    TopWindow(Qt::WindowFlags flags, Form& form) : QWidget(nullptr, flags), form_(form) {}
    Form& OwnerForm() const { return form_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    Form& form_;
};

// Calls back once, at the first exposure of the window it watches, then goes away.
class PlacementWatcher : public QObject {
  public:
    PlacementWatcher(QObject* parent, std::function<void()> placed);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::function<void()> placed_;
};

} // namespace platform
