// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "CloseRequests.h"

#include "../CloseRequest.h"
#include "../Form.h"
#include "../Platform.h"
#include "TopWindow.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace platform {

namespace {

const char* const MainMark = "velmoMainWindow";
const char* const AnsweredAtOnceMark = "velmoAnsweredAtOnce";

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

// Closes the window once the event being handled is done, as the toolkit's own close would.
void CloseLater(QWidget* w) {
    QPointer<QWidget> target(w);
    QMetaObject::invokeMethod(
        w,
        [target] {
            if (target) target->close();
        },
        Qt::QueuedConnection);
}

// The close requests (WM_DELETE_WINDOW) for the program's windows while a box is open, which
// the toolkit would drop for every window the box blocks; and the X windows of the program
// destroyed by another client. The toolkit takes no notice of those: it goes on sending
// requests for the dead window (which fail without a word) and believes it shown, so a box
// would keep its loop and its modality for ever.
class WindowSystemFilter : public QAbstractNativeEventFilter {
  public:
    explicit WindowSystemFilter(xcb_connection_t* c)
        : protocols_(Atom(c, "WM_PROTOCOLS")), deleteWindow_(Atom(c, "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const auto kind = ev->response_type & 0x7f;
        if (kind == XCB_DESTROY_NOTIFY) {
            const auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(ev);
            // The program's own windows are destroyed by the toolkit, which forgets their
            // X window first; one it still holds went at another client's hands.
            if (QWidget* w = ProgramWindowOf(d->window)) WindowSystemDestroyed(w);
            return false;
        }
        if (kind != XCB_CLIENT_MESSAGE) return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(ev);
        if (cm->format != 32 || cm->type != protocols_ || cm->data.data32[0] != deleteWindow_) return false;
        // Nothing blocks the window: the toolkit delivers the request itself.
        if (!QApplication::activeModalWidget()) return false;
        QWidget* w = ProgramWindowOf(cm->window);
        if (!w) return false;
        WindowSystemClose(w);
        return true;
    }

  private:
    xcb_atom_t protocols_, deleteWindow_;
};

[[noreturn]] void MainWindowLost() {
    std::fputs("velmo: the clock's window was destroyed by another program; the clock ends.\n", stderr);
    std::fflush(stderr);
    // At once: every further request of the toolkit for that window would fail.
    _exit(1);
}

} // namespace

QWidget* ProgramWindowOf(unsigned long nativeId) {
    if (!nativeId) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The forms and the boxes; not the toolkit's tooltips and menus, whose X windows it
        // destroys and makes afresh itself while the widget lives on (a tooltip as it shows).
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
        if (w->internalWinId() == nativeId) return w;
    }
    return nullptr;
}

bool WindowSystemClose(QWidget* window) {
    if (!window || !window->isWindow()) return false;
    if (auto* top = dynamic_cast<TopWindow*>(window)) {
        if (top->OwnerForm().Desktop().BoxesOpen() > 0 && !top->property(MainMark).toBool()) return false;
        CloseLater(window);
        return true;
    }
    // A box: the one on top closes as the toolkit closes it; one whose answer acts at once
    // is answered also from below other boxes; one below another box waits for it.
    QWidget* modal = QApplication::activeModalWidget();
    if (window == modal || !modal || window->property(AnsweredAtOnceMark).toBool()) {
        CloseLater(window);
        return true;
    }
    return false;
}

void WindowSystemDestroyed(QWidget* window) {
    if (!window || !window->isWindow()) return;
    if (window->property(MainMark).toBool()) MainWindowLost();
    QPointer<QWidget> target(window);
    if (auto* top = dynamic_cast<TopWindow*>(window)) {
        // Only a shown form is open: an unloaded one is hidden and goes once its boxes close.
        if (!top->OwnerForm().Visible()) return;
        // Its close handler, which no box refuses: the window is gone whatever the program says.
        QMetaObject::invokeMethod(
            window,
            [target] {
                if (auto* t = static_cast<TopWindow*>(target.data()); t && t->OwnerForm().Visible())
                    t->OwnerForm().Form_QueryClose();
            },
            Qt::QueuedConnection);
        return;
    }
    // A box closes as its close button closes it, also from under the boxes above it: its
    // answer is given now, and its handler goes on once those have closed.
    if (window->isVisible()) CloseLater(window);
}

void MarkMainWindow(QWidget* window) {
    window->setProperty(MainMark, true);
}

void MarkAnsweredAtOnce(QWidget* box) {
    box->setProperty(AnsweredAtOnceMark, true);
}

void WatchWindowSystemRequests() {
    static bool installed = false;
    if (installed || !qApp) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    installed = true;
    auto* filter = new WindowSystemFilter(x11->connection());
    qApp->installNativeEventFilter(filter);
    // Goes with the application (which no longer calls it by then).
    QObject::connect(qApp, &QObject::destroyed, [filter] { delete filter; });
}

} // namespace platform
