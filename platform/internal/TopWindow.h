// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the native top-level window of a form.
#include <QObject>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QContextMenuEvent;
class QMoveEvent;
class QShowEvent;

namespace platform {

class Form;

// The window hands what the window system and the user do to it to the form, which set these;
// the layer above also finds the form from its window (OwnerForm).
class TopWindow : public QWidget {
  public:
    TopWindow(Qt::WindowFlags flags, Form& form) : QWidget(nullptr, flags), form_(form) {}
    Form& OwnerForm() const { return form_; }

    // A close request (the form decides what it does), a move the window system reports, and
    // the keyboard's context-menu request.
    std::function<void()> closeAsked, contextMenuKey;
    std::function<void(int x, int y)> moved;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    Form& form_;
};

// Whether `w` is the top-level window of one of the program's forms (not a box, menu or
// tooltip), and whether it is also shown and not minimised.
bool IsFormWindow(const QWidget* w);
bool ShownFormWindow(const QWidget* w);

} // namespace platform
