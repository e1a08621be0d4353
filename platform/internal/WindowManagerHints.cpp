// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "WindowManagerHints.h"

#include "X11.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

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
    std::vector<xcb_atom_t> atoms = XAtoms(c, w, prop);
    if (std::find(atoms.begin(), atoms.end(), add) != atoms.end()) return;
    atoms.push_back(add);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()),
                        atoms.data());
}

// The toolkit sends the Show event before it maps the window.
class HintsAtShow : public QObject {
  public:
    HintsAtShow(QWidget* w, WindowHints hints) : QObject(w), w_(w), hints_(hints) {
        w->installEventFilter(this);
    }
    const WindowHints& Hints() const { return hints_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::Show) BeforeMap();
        return false;
    }

  private:
    void BeforeMap() {
        xcb_connection_t* c = XConnection();
        if (!c || !w_->windowHandle()) return;
        const auto win = xcb_window_t(w_->winId());
        if (hints_.closeBoxOnly) SetCloseBoxOnly(c, win);
        if (hints_.skipTaskbar) {
            AddStateBeforeMap(c, win, "_NET_WM_STATE_SKIP_TASKBAR");
            QTimer::singleShot(0, this, [this] {
                if (w_->isVisible()) AskState(w_->winId(), "_NET_WM_STATE_SKIP_TASKBAR");
            });
        }
    }

    QWidget* w_;
    WindowHints hints_;
};

} // namespace

void HintBeforeEachMap(QWidget* window, WindowHints hints) {
    new HintsAtShow(window, hints);
}

namespace {

// EWMH's client message to the root window, from an ordinary application.
void AskManager(unsigned long window, const char* type, std::uint32_t d0, std::uint32_t d1,
                std::uint32_t d3) {
    xcb_connection_t* c = XConnection();
    const xcb_window_t root = c ? XRoot(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE) return;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(window);
    ev.type = XAtom(type);
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[3] = d3;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

} // namespace

void AskState(unsigned long window, const char* state) {
    AskManager(window, "_NET_WM_STATE", 1 /* add */, XAtom(state), 1 /* from an ordinary application */);
}

void AskActivation(unsigned long window) {
    AskManager(window, "_NET_ACTIVE_WINDOW", 1 /* from an ordinary application */, XCB_CURRENT_TIME, 0);
}

bool SkipsTaskbar(const QWidget* window) {
    for (const QObject* o : window->children())
        if (const auto* h = dynamic_cast<const HintsAtShow*>(o)) return h->Hints().skipTaskbar;
    return false;
}

} // namespace platform
