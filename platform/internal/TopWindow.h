// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: the native top-level window of a form.
#include <QObject>
#include <QWidget>

class QCloseEvent;
class QContextMenuEvent;
class QMoveEvent;
class QShowEvent;

namespace platform {

class Form;

class TopWindow : public QWidget {
  public:
    TopWindow(Qt::WindowFlags flags, Form& form) : QWidget(nullptr, flags), form_(form) {}
    Form& OwnerForm() const { return form_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    Form& form_;
};

} // namespace platform
