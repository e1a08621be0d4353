// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "BoxWindow.h"

#include "Minimised.h"
#include "TopWindow.h"
#include "WindowManagerHints.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The window a box belongs to: the box open below it, else the program's active window, else
// any shown window of the program.
QWidget* OwnerOf(QWidget* box) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != box && modal->isVisible()) return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active != box && IsFormWindow(active) && active->isVisible()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != box && ShownFormWindow(w)) return w;
    return nullptr;
}

// Makes the box transient for its owner as it is shown, before it is mapped, when the window
// manager reads WM_TRANSIENT_FOR.
class OwnerAtShow : public QObject {
  public:
    explicit OwnerAtShow(QWidget* box) : QObject(box), box_(box) { box->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == box_ && e->type() == QEvent::Show) {
            QWidget* owner = OwnerOf(box_);
            if (owner && box_->windowHandle() && owner->windowHandle())
                box_->windowHandle()->setTransientParent(owner->windowHandle());
        }
        return false;
    }

  private:
    QWidget* box_;
};

} // namespace

void ApplyBoxHints(QWidget* box) {
    WindowHints hints;
    hints.closeBoxOnly = true;
    HintBeforeEachMap(box, hints);
    // Installed last, so it runs first at the show: the owner is found, then the hints given.
    new OwnerAtShow(box);
    BringBackWhenMinimised(box, nullptr);
}

} // namespace platform
