// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "WindowManagerHints.h"

#include "X11.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

// Marks the top-level windows of the program's forms, among which a box finds its owner.
const char* const FormMark = "velmoFormWindow";

// _MOTIF_WM_HINTS: the functions the window manager may offer, and its decoration.
constexpr std::uint32_t MwmHintsFunctions = 1, MwmHintsDecorations = 2;
constexpr std::uint32_t MwmFuncMove = 4, MwmFuncClose = 32;
constexpr std::uint32_t MwmDecorBorder = 2, MwmDecorTitle = 8, MwmDecorMenu = 16;

void SetCloseBoxOnly(xcb_connection_t* c, xcb_window_t w) {
    const std::uint32_t hints[5] = {MwmHintsFunctions | MwmHintsDecorations, MwmFuncMove | MwmFuncClose,
                                    MwmDecorBorder | MwmDecorTitle | MwmDecorMenu, 0, 0};
    const xcb_atom_t a = XAtom("_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a, a, 32, 5, hints);
}

// Adds a state to a window that is not mapped yet; the toolkit merges its own states into
// the property when it maps the window, and the window manager reads it then.
void AddStateBeforeMap(xcb_connection_t* c, xcb_window_t w, const char* state) {
    const xcb_atom_t prop = XAtom("_NET_WM_STATE"), add = XAtom(state);
    std::vector<xcb_atom_t> atoms;
    if (auto* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
        if (r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto* d = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            atoms.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
    }
    if (std::find(atoms.begin(), atoms.end(), add) != atoms.end()) return;
    atoms.push_back(add);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()),
                        atoms.data());
}

// A client message to the window manager about a window (EWMH: sent to the root window).
void SendToManager(xcb_connection_t* c, xcb_window_t w, const char* type, std::uint32_t d0, std::uint32_t d1,
                   std::uint32_t d3) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = XAtom(type);
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[3] = d3;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// The same state asked of the window manager for a window that is mapped, in case it dropped
// the property while the window was hidden (add, from an ordinary application).
void AskState(xcb_connection_t* c, xcb_window_t w, const char* state) {
    SendToManager(c, w, "_NET_WM_STATE", 1, XAtom(state), 1);
}

bool Minimised(const QWidget* w) {
    return w->windowState() & Qt::WindowMinimized;
}

// The window a box belongs to: the box open below it, else the program's active window, else
// any shown window of the program.
QWidget* OwnerOf(QWidget* box) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != box && modal->isVisible()) return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active != box && active->property(FormMark).toBool() && active->isVisible()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != box && w->property(FormMark).toBool() && w->isVisible() && !Minimised(w)) return w;
    return nullptr;
}

class Watcher : public QObject {
  public:
    Watcher(QWidget* w, WindowHints hints, std::function<bool()> shown, bool box)
        : QObject(w), w_(w), hints_(hints), shown_(std::move(shown)), box_(box) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_) return false;
        if (e->type() == QEvent::Show) {
            BeforeMap();
        } else if (e->type() == QEvent::WindowStateChange && Minimised(w_)) {
            // Acted on once the window system's event has been handled.
            QTimer::singleShot(0, this, [this] { OnMinimised(); });
        }
        return false;
    }

  private:
    void BeforeMap() {
        if (box_) {
            QWidget* owner = OwnerOf(w_);
            if (owner && w_->windowHandle() && owner->windowHandle())
                w_->windowHandle()->setTransientParent(owner->windowHandle());
        }
        xcb_connection_t* c = XConnection();
        if (!c || !w_->windowHandle()) return;
        const auto win = xcb_window_t(w_->winId());
        if (hints_.closeBoxOnly) SetCloseBoxOnly(c, win);
        if (hints_.skipTaskbar) {
            AddStateBeforeMap(c, win, "_NET_WM_STATE_SKIP_TASKBAR");
            QTimer::singleShot(0, this, [this] {
                if (xcb_connection_t* cc = XConnection(); cc && w_->isVisible())
                    AskState(cc, xcb_window_t(w_->winId()), "_NET_WM_STATE_SKIP_TASKBAR");
            });
        }
    }

    void OnMinimised() {
        if (!Minimised(w_) || !w_->isVisible()) return;
        if (!shown_ || shown_()) Restore();
    }

    void Restore() {
        w_->setWindowState(w_->windowState() & ~Qt::WindowMinimized);
        w_->show();
        w_->raise();
        w_->activateWindow();
        // The toolkit asks for an unmapped window's activation only once it is mapped again, and
        // a window manager that hid the window rather than minimised it maps it again only when
        // asked to activate it (KWin hides a utility window whose application it finds inactive,
        // as it may when it takes the window back under its box): so for a utility window (the
        // alarm window) the request goes out now, from an ordinary application at the current
        // time, as a task bar's would. A box or the clock activated so (openbox) would rise above
        // the boxes over it.
        if (xcb_connection_t* c = XConnection(); c && w_->windowHandle() && w_->windowType() == Qt::Tool)
            SendToManager(c, xcb_window_t(w_->winId()), "_NET_ACTIVE_WINDOW", 1, XCB_CURRENT_TIME, 0);
    }

    QWidget* w_;
    WindowHints hints_;
    std::function<bool()> shown_;
    bool box_;
};

} // namespace

void WatchFormWindow(QWidget* window, WindowHints hints, std::function<bool()> shown) {
    window->setProperty(FormMark, true);
    new Watcher(window, hints, std::move(shown), false);
}

void ApplyBoxHints(QWidget* box) {
    WindowHints hints;
    hints.closeBoxOnly = true;
    new Watcher(box, hints, nullptr, true);
}

bool SetTitleDirectly(QWidget* window, const std::string& title) {
    xcb_connection_t* c = XConnection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created)) return false;
    for (unsigned char ch : title)
        if (ch < 0x20 || ch > 0x7E) return false;
    const xcb_window_t w = xcb_window_t(window->winId());
    const auto len = std::uint32_t(title.size());
    // Plain ASCII is the same text as UTF-8 for _NET_WM_NAME and as Latin-1 for WM_NAME.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XAtom("_NET_WM_NAME"), XAtom("UTF8_STRING"), 8, len,
                        title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, len, title.data());
    xcb_flush(c);
    return true;
}

} // namespace platform
