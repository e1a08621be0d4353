// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "WindowPlace.h"

#include "X11.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The root window's property changes reach this client too, whatever the toolkit asked for:
// the window manager's arrival is one.
void WatchRoot(xcb_connection_t* c) {
    static bool watched = false;
    if (watched) return;
    watched = true;
    const xcb_window_t root = XRoot(c);
    auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    const std::uint32_t mask = (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(a);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

// Whether the window manager takes EWMH's move requests (_NET_MOVERESIZE_WINDOW in the root
// window's _NET_SUPPORTED).
bool ManagerMoves(xcb_connection_t* c) {
    const std::vector<xcb_atom_t> supported = XAtoms(c, XRoot(c), XAtom("_NET_SUPPORTED"));
    return std::find(supported.begin(), supported.end(), XAtom("_NET_MOVERESIZE_WINDOW")) != supported.end();
}

// The X server counts device pixels, the toolkit logical ones: a screen's top-left corner is
// the same in both, and the distance from it is scaled by the window's device pixel ratio.
QPoint Converted(const QWindow* w, QPoint p, bool toDevice) {
    const qreal ratio = w->devicePixelRatio();
    if (ratio == 1.0) return p;
    const QScreen* s = w->screen();
    const QPointF o = s ? QPointF(s->geometry().topLeft()) : QPointF();
    const QPointF d = QPointF(p) - o;
    return (o + (toDevice ? d * ratio : d / ratio)).toPoint();
}

} // namespace

WindowPlace::WindowPlace(QWidget* window, std::function<void(int x, int y, bool placement)> adopt)
    : window_(window), adopt_(std::move(adopt)) {
    if (xcb_connection_t* c = XConnection()) {
        x11_ = true;
        WatchRoot(c);
        qGuiApp->installNativeEventFilter(this);
    }
}

WindowPlace::~WindowPlace() {
    if (x11_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

void WindowPlace::Requested(int x, int y) {
    const QPoint p(x, y);
    asked_ = true;
    target_ = p;
    if (pending_.empty() || pending_.back() != p) pending_.push_back(p);
    // A drag between two answers asks for a few hundred places at most; a flood of requests
    // that are never answered does not grow the list.
    if (pending_.size() > 256) pending_.pop_front();
    if (!x11_) return;
    Ask();
    // The server's answer, which comes after it has handled the request: where no window
    // manager stands between, the window is there now.
    if (const std::optional<QPoint> at = RealPlace()) Heard(*at, Said::Answer);
}

void WindowPlace::Shown(bool placed) {
    shown_ = true;
    placed_ = placed;
    // Without X the toolkit's window is the window system: no window manager places the
    // window, which is mapped and put at once.
    placing_ = placed && x11_;
    reasserted_ = false;
    reported_ = false;
    mapped_ = !x11_;
    free_ = !placed && x11_;
    if (!placed && !x11_) {
        const QPoint at = window_->windowHandle() ? window_->windowHandle()->framePosition() : window_->pos();
        adopt_(at.x(), at.y(), true);
    }
    // The place is asked for as the window is mapped: a hidden window is no longer the window
    // manager's, and what it does with the request is its answer.
    if (placed && asked_ && x11_) Ask();
}

void WindowPlace::Hidden() {
    // A hidden window keeps the place it was given until it is shown again.
    shown_ = false;
    placing_ = false;
    free_ = false;
    pending_.clear();
}

void WindowPlace::Reported(int x, int y) {
    if (!x11_) Heard(QPoint(x, y), Said::Word);
}

std::optional<QPoint> WindowPlace::RealPlace() const {
    const WId id = window_->internalWinId();
    QWindow* handle = window_->windowHandle();
    xcb_connection_t* c = XConnection();
    if (!id || !handle || !c) return std::nullopt;
    auto* r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(id), XRoot(c), 0, 0), nullptr);
    if (!r) return std::nullopt;
    const QPoint client = Converted(handle, QPoint(r->dst_x, r->dst_y), false);
    std::free(r);
    // The frame the window manager draws around a decorated window lies outside it.
    const QMargins frame = handle->frameMargins();
    return client - QPoint(frame.left(), frame.top());
}

void WindowPlace::Ask(bool throughManager) {
    const WId id = window_->internalWinId();
    QWindow* handle = window_->windowHandle();
    xcb_connection_t* c = XConnection();
    if (!id || !handle || !c) return;
    // The toolkit skips a move to where it believes the window is, so the request goes to the
    // server here. The window's gravity, which the toolkit has set, makes (x, y) the frame's
    // corner for a decorated window and the window's own for a frameless one.
    const QPoint d = Converted(handle, target_, true);
    if (throughManager && ManagerMoves(c)) {
        // KWin keeps where a client maps its window, and every move the client asks of the
        // server, on the screen, but moves it past the edge (where the user or a tool had put
        // it) when asked through itself: EWMH's move request, the window's own gravity, from an
        // ordinary application. (fluxbox places a decorated window elsewhere for it, so it is
        // kept for the place no other request reaches.)
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = xcb_window_t(id);
        ev.type = XAtom("_NET_MOVERESIZE_WINDOW");
        ev.data.data32[0] = (1u << 8) | (1u << 9) | (1u << 12);
        ev.data.data32[1] = std::uint32_t(d.x());
        ev.data.data32[2] = std::uint32_t(d.y());
        xcb_send_event(c, 0, XRoot(c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    } else {
        const std::int32_t xy[2] = {d.x(), d.y()};
        xcb_configure_window(c, xcb_window_t(id), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    }
    xcb_flush(c);
}

bool WindowPlace::PastTheEdge() const {
    const QWindow* handle = window_->windowHandle();
    const QScreen* screen = handle ? handle->screen() : nullptr;
    if (!screen) return false;
    return !screen->virtualGeometry().contains(QRect(target_, window_->frameGeometry().size()));
}

void WindowPlace::ManagerTakes() {
    if (!shown_ || !asked_ || !placed_) return;
    placing_ = true;
    reasserted_ = false;
    reported_ = false;
    Ask();
}

bool WindowPlace::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const WId id = window_->internalWinId();
    if (!id) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const auto w = xcb_window_t(id);
    switch (e->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (c->window != w) break;
        const bool synthetic = e->response_type & 0x80;
        if (const std::optional<QPoint> at = RealPlace()) Heard(*at, synthetic ? Said::Word : Said::Moved);
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
        if (r->window != w) break;
        framed_ = r->parent != XRoot(XConnection());
        if (framed_) ManagerTakes();
        if (const std::optional<QPoint> at = RealPlace()) Heard(*at, Said::Event);
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
        if (m->window != w) break;
        mapped_ = true;
        const std::optional<QPoint> at = RealPlace();
        if (!at) break;
        // A window the window manager has not framed is placed before it is mapped: the
        // mapping ends its placement. A framed one may still be moved after (fluxbox), unless
        // the window manager has already reported it at the place asked for (mutter reports
        // its placement before the mapping and says nothing after it).
        if (*at == target_ && (!framed_ || reported_)) placing_ = false;
        Heard(*at, Said::Event);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        xcb_connection_t* c = XConnection();
        // The window manager announces itself by this property on the root window.
        if (p->window != XRoot(c) || p->atom != XAtom("_NET_SUPPORTING_WM_CHECK") ||
            p->state != XCB_PROPERTY_NEW_VALUE)
            break;
        ManagerTakes();
        break;
    }
    default:
        break;
    }
    return false;
}

void WindowPlace::Heard(QPoint at, Said said) {
    if (!shown_) return;
    if (free_) {
        // The window manager places a window whose top it chooses as it maps it: before (openbox,
        // mutter) or with a move after (fluxbox). Its first word after the mapping ends that.
        if (said == Said::Answer || (said == Said::Event && !mapped_)) return;
        if (mapped_ && (said != Said::Event || !framed_)) free_ = false;
        lastHeard_ = at;
        if (asked_ && at == target_) {
            pending_.clear();
        } else {
            adopt_(at.x(), at.y(), true);
        }
        return;
    }
    const bool changed = at != lastHeard_;
    // Only the window system's reports of the place count as its last word: an answer to the
    // layer's own question, or a reparenting, may see a move before its report comes.
    if (said == Said::Moved || said == Said::Word) lastHeard_ = at;
    if (asked_ && at == target_) {
        // At rest where it was asked to be: what was on its way has arrived. The window
        // manager's placement is over once it has reported the place and the window is mapped
        // (a report before the mapping counts as the mapping comes).
        pending_.clear();
        if (said == Said::Moved || said == Said::Word) {
            if (mapped_) placing_ = false;
            reported_ = true;
        }
        return;
    }
    // The server's answer to a request tells only that the window manager has not moved the
    // window yet, a reparenting or a mapping only that it is working on it, and a configure
    // that changes nothing (a restacking) tells nothing either.
    if (said == Said::Answer || said == Said::Event || (said == Said::Moved && !changed)) return;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i] == at) {
            // The answer to an earlier request (perhaps said again): the later ones are still
            // on their way.
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(i));
            return;
        }
    }
    if (asked_ && placing_ && !reasserted_) {
        // The window manager's placement as it took the window: the program's place again.
        // Until the answer comes, the window manager may repeat its word.
        reasserted_ = true;
        pending_.assign({at, target_});
        Ask(PastTheEdge());
        return;
    }
    // The window system keeps the window elsewhere: a move clamped or refused, or one of the
    // window manager's own, a tool's or the user's through it.
    placing_ = false;
    pending_.clear();
    target_ = at;
    adopt_(at.x(), at.y(), false);
}

} // namespace platform
