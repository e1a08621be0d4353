// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "CloseRequests.h"

#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

namespace {

const char* const MainMark = "velmoMainWindow";
const char* const AnsweredAtOnceMark = "velmoAnsweredAtOnce";

// The close requests (WM_DELETE_WINDOW) for the program's windows while a box is open, which
// the toolkit would drop for every window the box blocks; and the X windows of the program
// destroyed by another client. The toolkit takes no notice of those: it goes on sending
// requests for the dead window (which fail without a word) and believes it shown, so a box
// would keep its loop and its modality for ever.
class WindowSystemFilter : public QAbstractNativeEventFilter {
  public:
    WindowSystemFilter(bool (*close)(QWidget*), void (*destroyed)(QWidget*))
        : close_(close), destroyed_(destroyed), protocols_(XAtom("WM_PROTOCOLS")),
          deleteWindow_(XAtom("WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const auto kind = ev->response_type & 0x7f;
        if (kind == XCB_DESTROY_NOTIFY) {
            const auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(ev);
            // The program's own windows are destroyed by the toolkit, which forgets their
            // X window first; one it still holds went at another client's hands.
            if (QWidget* w = ProgramWindowOf(d->window)) destroyed_(w);
            return false;
        }
        if (kind != XCB_CLIENT_MESSAGE) return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(ev);
        if (cm->format != 32 || cm->type != protocols_ || cm->data.data32[0] != deleteWindow_) return false;
        // Nothing blocks the window: the toolkit delivers the request itself.
        if (!QApplication::activeModalWidget()) return false;
        QWidget* w = ProgramWindowOf(cm->window);
        if (!w) return false;
        close_(w);
        return true;
    }

  private:
    bool (*close_)(QWidget*);
    void (*destroyed_)(QWidget*);
    xcb_atom_t protocols_, deleteWindow_;
};

} // namespace

void MarkMainWindow(QWidget* window) {
    window->setProperty(MainMark, true);
}

void MarkAnsweredAtOnce(QWidget* box) {
    box->setProperty(AnsweredAtOnceMark, true);
}

bool IsMainWindow(const QWidget* window) {
    return window->property(MainMark).toBool();
}

bool IsAnsweredAtOnce(const QWidget* box) {
    return box->property(AnsweredAtOnceMark).toBool();
}

void WatchWindowSystemRequests(bool (*close)(QWidget*), void (*destroyed)(QWidget*)) {
    static bool installed = false;
    if (installed || !qApp) return;
    if (!XConnection()) return;
    installed = true;
    auto* filter = new WindowSystemFilter(close, destroyed);
    qApp->installNativeEventFilter(filter);
    // Goes with the application (which no longer calls it by then).
    QObject::connect(qApp, &QObject::destroyed, [filter] { delete filter; });
}

} // namespace platform
