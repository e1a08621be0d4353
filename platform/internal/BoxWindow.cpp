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

// Makes the box transient for its owner as it is first shown, before it is mapped, when the
// window manager reads WM_TRANSIENT_FOR. Only then: a box brought back from minimising is shown
// again while a box opened above it is the active modal one, and made transient for that one the
// two would be transient for each other, a loop the toolkit follows without end when it maps
// the box (the program froze).
class OwnerAtShow : public QObject {
  public:
    explicit OwnerAtShow(QWidget* box) : QObject(box), box_(box) { box->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == box_ && e->type() == QEvent::Show && !owned_) {
            QWidget* owner = OwnerOf(box_);
            if (owner && box_->windowHandle() && owner->windowHandle()) {
                box_->windowHandle()->setTransientParent(owner->windowHandle());
                owned_ = true;
            }
        }
        return false;
    }

  private:
    QWidget* box_;
    bool owned_ = false;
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
