#include "CloseRequests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

// A close request (WM_DELETE_WINDOW) for one of our top-level windows that a modal box blocks
// is handed to the window as the close event the toolkit would have sent without the box.
class CloseRequestFilter : public QAbstractNativeEventFilter {
  public:
    explicit CloseRequestFilter(xcb_connection_t* c)
        : protocols_(Atom(c, "WM_PROTOCOLS")), deleteWindow_(Atom(c, "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(ev);
        if (cm->format != 32 || cm->type != protocols_ || cm->data.data32[0] != deleteWindow_) return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return false; // nothing blocks it: the toolkit delivers it itself
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->internalWinId() || xcb_window_t(w->internalWinId()) != cm->window) continue;
            if (w == modal) return false; // the box itself: the toolkit answers it
            // After this event: the form's close handler may open a box of its own.
            QPointer<QWidget> target(w);
            QMetaObject::invokeMethod(
                w,
                [target] {
                    if (!target) return;
                    QCloseEvent e;
                    QApplication::sendEvent(target, &e);
                },
                Qt::QueuedConnection);
            return true;
        }
        return false;
    }

  private:
    xcb_atom_t protocols_, deleteWindow_;
};

} // namespace

void PassCloseRequestsThroughBoxes() {
    static bool installed = false;
    if (installed || !qApp) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    installed = true;
    // Lives as long as the application; the application removes it when it goes.
    qApp->installNativeEventFilter(new CloseRequestFilter(x11->connection()));
}

} // namespace platform
