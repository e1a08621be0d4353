// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Minimised.h"

#include "WindowManagerHints.h"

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
        // The toolkit asks for an unmapped window's activation only once it is mapped again, and
        // a window manager that hid the window rather than minimised it maps it again only when
        // asked to activate it (KWin hides a utility window whose application it finds inactive,
        // as it may when it takes the window back under its box): so for a utility window (the
        // alarm window) the request goes out now, as a task bar's would. A box or the clock
        // activated so (openbox) would rise above the boxes over it.
        if (w_->windowType() == Qt::Tool) AskActivation(w_->winId());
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
