// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Minimised.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

class BringBack : public QObject {
  public:
    BringBack(QWidget* w, std::function<bool()> shown) : QObject(w), w_(w), shown_(std::move(shown)) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Acted on once the window system's event has been handled.
        if (o == w_ && e->type() == QEvent::WindowStateChange && Minimised(w_))
            QTimer::singleShot(0, this, [this] { OnMinimised(); });
        return false;
    }

  private:
    void OnMinimised() {
        if (!Minimised(w_) || !w_->isVisible()) return;
        if (shown_ && !shown_()) return;
        w_->setWindowState(w_->windowState() & ~Qt::WindowMinimized);
        w_->show();
        w_->raise();
        w_->activateWindow();
    }

    QWidget* w_;
    std::function<bool()> shown_;
};

} // namespace

bool Minimised(const QWidget* w) {
    return w->windowState() & Qt::WindowMinimized;
}

void BringBackWhenMinimised(QWidget* window, std::function<bool()> shown) {
    new BringBack(window, std::move(shown));
}

} // namespace platform
