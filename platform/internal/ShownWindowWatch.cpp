// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "ShownWindowWatch.h"

#include "Minimised.h"
#include "WindowManagerHints.h"
#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <class Reply> Owned<Reply> Own(Reply* r) {
    return Owned<Reply>(r, &std::free);
}

// WM_STATE (ICCCM): set by the window manager that manages the window.
enum class Managed { None, Withdrawn, Normal, Iconic };

// The program's windows that stand on the screen on their own (its forms and boxes; not its
// menus and tooltips, which the toolkit maps and unmaps as they pop up).
bool OwnWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// The states the program asks for in _NET_WM_STATE, which a window manager removes when it lets
// a window go (EWMH) and reads again when the window is mapped: the toolkit writes them before
// it maps a window (above every window for a topmost one, modal for a box), the hints one of
// their own (no task-bar button, WindowManagerHints.cpp). Known from the window itself, never
// read back from the server: by the time the layer handles a window's mapping, another program
// may already have unmapped it and the window manager removed them.
std::vector<const char*> AskedStates(const QWidget* w) {
    std::vector<const char*> states;
    if (w->windowFlags() & Qt::WindowStaysOnTopHint) {
        states.push_back("_NET_WM_STATE_ABOVE");
        states.push_back("_NET_WM_STATE_STAYS_ON_TOP");
    }
    if (w->windowModality() != Qt::NonModal) states.push_back("_NET_WM_STATE_MODAL");
    if (SkipsTaskbar(w)) states.push_back("_NET_WM_STATE_SKIP_TASKBAR");
    return states;
}

// A window taken off the screen by another program (xdotool windowunmap, a task bar) is a
// window the program still shows: the toolkit believes it shown and nothing would ever map it
// again. The unmap itself says nothing of who did it, so the layer tells the cases apart by
// what it sees when the event comes:
// - the program hid it itself: the toolkit no longer shows it;
// - the window manager minimised it: WM_STATE is Iconic, and the minimise handling
//   (Minimised.cpp) brings it back as it was;
// - another program unmapped it: the window manager managing it takes that as the client's own
//   withdrawal and lets the window go. Asked again too early, the request would meet a
//   window manager still taking its frame down, so the layer waits for its answer: a
//   reparenting manager (openbox, fluxbox, mutter) gives the window back to the root window
//   (ReparentNotify; fluxbox leaves WM_STATE Normal), one that draws no frames sets WM_STATE to
//   Withdrawn or removes it. With no window manager, nothing answers and none is needed.
// Then the window is mapped again, with the states the program asked for, which the manager
// removed as it let it go (the clock would lose its place above every window); those a manager
// removed only after that are asked of it once it has the window again.
//
// A window manager that is starting can lose a first mapping: once it holds the screen our
// MapWindow becomes a MapRequest to it, and one that drops requests until it is ready never
// maps the window, so no MapNotify comes. Nothing about the window changes then; what does
// come is the manager's arrival, its _NET_SUPPORTING_WM_CHECK set on the root window (EWMH),
// after which every shown window that no manager has taken is asked for again. A window that
// was mapped before the manager took the screen needs nothing: the server mapped it, and a
// manager adopting it reparents and maps it itself.
class ShownWindowFilter : public QAbstractNativeEventFilter {
  public:
    explicit ShownWindowFilter(xcb_connection_t* c)
        : c_(c), root_(XRoot(c)), wmState_(XAtom("WM_STATE")), netWmState_(XAtom("_NET_WM_STATE")),
          wmCheck_(XAtom("_NET_SUPPORTING_WM_CHECK")) {
        // The root window's property changes, added to what the toolkit already asked of it.
        if (auto a = Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
            a && !(a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const std::uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        // A synthetic event is a client's notice to the window manager, not the server's word.
        if (ev->response_type & 0x80) return false;
        switch (ev->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (m->event == m->window) Mapped(m->window);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* u = reinterpret_cast<xcb_unmap_notify_event_t*>(ev);
            if (u->event == u->window) Unmapped(u->window);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(ev);
            if (r->event == r->window) Reparented(r->window, r->parent);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(ev);
            if (p->window == root_ && p->atom == wmCheck_) NewWindowManager();
            if (p->atom == wmState_) WmStateChanged(p->window);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    enum class Awaiting { Nothing, Reparent, Withdraw };
    struct Watched {
        // A reparenting window manager holds it in a frame.
        bool framed = false;
        // Unmapped by another program: the window manager's answer it waits for.
        Awaiting awaiting = Awaiting::Nothing;
        // Mapped again by the layer: once the manager has it back (mapped, and WM_STATE Normal,
        // which openbox and fluxbox set after the mapping and mutter before it), the boxes open
        // above it go above it again.
        bool shownAgain = false, mappedAgain = false, stateAgain = false;
        // Taken off the screen by the layer so that the manager takes it afresh above the
        // window under it (RetakeBoxAbove).
        bool retaken = false;
    };

    void BackInTheManagersHands(xcb_window_t w, QWidget* widget) {
        Watched& watched = windows_[w];
        if (!watched.mappedAgain || !watched.stateAgain) return;
        watched.shownAgain = watched.mappedAgain = watched.stateAgain = false;
        AskMissingStates(w, widget);
        RetakeBoxAbove(widget, std::exchange(watched.retaken, false));
    }

    // openbox, fluxbox and xfwm4 remove _NET_WM_STATE after the event on which the layer writes
    // the states back (the window back on the root window, WM_STATE Withdrawn), so their
    // removal can come after the write-back. Whatever the manager took the window with, the
    // states it lacks are asked of it as of a mapped window.
    void AskMissingStates(xcb_window_t w, const QWidget* widget) {
        const std::vector<xcb_atom_t> states = NetWmState(w);
        for (const char* name : AskedStates(widget))
            if (std::find(states.begin(), states.end(), XAtom(name)) == states.end()) AskState(w, name);
    }

    // The program's window with that X window, while the program shows it (not minimised).
    static QWidget* Shown(xcb_window_t w) {
        QWidget* widget = ProgramWindowOf(w);
        return widget && OwnWindow(widget) && widget->isVisible() && !Minimised(widget) ? widget : nullptr;
    }

    Managed WmState(xcb_window_t w) {
        auto r =
            Own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, wmState_, wmState_, 0, 2), nullptr));
        if (!r || r->type == XCB_ATOM_NONE || xcb_get_property_value_length(r.get()) < 4)
            return Managed::None;
        switch (*static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()))) {
        case 0:
            return Managed::Withdrawn;
        case 3:
            return Managed::Iconic;
        default:
            return Managed::Normal;
        }
    }

    std::vector<xcb_atom_t> NetWmState(xcb_window_t w) { return XAtoms(c_, w, netWmState_); }

    // Whether the server has the window unmapped now (false too when it is gone).
    bool UnmappedNow(xcb_window_t w) {
        auto a = Own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_UNMAPPED;
    }

    void Mapped(xcb_window_t w) {
        QWidget* widget = ProgramWindowOf(w);
        if (!widget || !OwnWindow(widget)) return;
        Watched& watched = windows_[w];
        watched.awaiting = Awaiting::Nothing;
        if (watched.shownAgain) {
            watched.mappedAgain = true;
            BackInTheManagersHands(w, widget);
        }
    }

    // A window managed afresh comes on top of its layer, above the boxes opened over it: the
    // window manager dropped their link to it as it let it go, and neither openbox nor fluxbox
    // raises them above it again, whatever they are asked (fluxbox reads the link only when it
    // takes a window). So the box over it goes the same way: taken off the screen, it is let go
    // and taken afresh, on top, linked to the window under it again; and once it is back, the
    // box over it in turn, whose link went as the manager let go of the box under it: taken
    // afresh too, even where it still stands above (a box kept above every window, as the alarm
    // box over the farewell box). The chain is the one the window manager reads,
    // WM_TRANSIENT_FOR: the toolkit's transient parents of boxes over one another do not follow
    // it (the calendar's box under the alarm box names the alarm box, which names the calendar).
    // A window manager that keeps the link keeps the first box above and needs nothing (mutter,
    // but for a box over the alarm window).
    void RetakeBoxAbove(QWidget* widget, bool retaken) {
        const auto window = xcb_window_t(widget->internalWinId());
        const xcb_window_t box = BoxOver(window);
        if (!box || (!retaken && !Below(box, window))) return;
        windows_[box].retaken = true;
        xcb_unmap_window(c_, box);
        xcb_flush(c_);
    }

    // The program's shown window whose WM_TRANSIENT_FOR names the window.
    xcb_window_t BoxOver(xcb_window_t window) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto box = xcb_window_t(w->internalWinId());
            if (box && box != window && OwnWindow(w) && w->isVisible() && TransientFor(box) == window)
                return box;
        }
        return XCB_WINDOW_NONE;
    }

    xcb_window_t TransientFor(xcb_window_t w) {
        auto r = Own(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr));
        return r && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r.get()) >= 4
                   ? *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()))
                   : xcb_window_t(XCB_WINDOW_NONE);
    }

    void Unmapped(xcb_window_t w) {
        if (!Shown(w)) return; // hidden by the program itself, or minimised
        // Mapped again already; or destroyed, which CloseRequests.cpp handles.
        if (!UnmappedNow(w)) return;
        const Managed state = WmState(w);
        if (state == Managed::Iconic) return; // minimised: brought back by the minimise handling
        auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) return;
        Watched& watched = windows_[w];
        if (tree->parent != root_) {
            watched.awaiting = Awaiting::Reparent;
        } else if (state == Managed::Normal && !watched.framed) {
            watched.awaiting = Awaiting::Withdraw;
        } else {
            ShowAgain(w);
        }
    }

    // The child of the root window that holds the window (its frame, or itself).
    xcb_window_t TopOf(xcb_window_t w) {
        for (int depth = 0; depth < 8; ++depth) {
            auto t = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
            if (!t) return XCB_WINDOW_NONE;
            if (t->parent == root_) return w;
            w = t->parent;
        }
        return XCB_WINDOW_NONE;
    }

    // Whether the window stands below the other one on the screen (the root's children are in
    // stacking order, lowest first).
    bool Below(xcb_window_t w, xcb_window_t other) {
        const xcb_window_t a = TopOf(w), b = TopOf(other);
        auto t = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
        if (!t || !a || !b || a == b) return false;
        const xcb_window_t* children = xcb_query_tree_children(t.get());
        const int n = xcb_query_tree_children_length(t.get());
        const auto posA = std::find(children, children + n, a), posB = std::find(children, children + n, b);
        return posA != children + n && posB != children + n && posA < posB;
    }

    void Reparented(xcb_window_t w, xcb_window_t parent) {
        QWidget* widget = ProgramWindowOf(w);
        if (!widget || !OwnWindow(widget)) return;
        Watched& watched = windows_[w];
        watched.framed = parent != root_;
        if (parent == root_ && watched.awaiting == Awaiting::Reparent) ShowAgain(w);
    }

    void WmStateChanged(xcb_window_t w) {
        auto it = windows_.find(w);
        if (it == windows_.end()) return;
        if (QWidget* widget = ProgramWindowOf(w);
            widget && widget->windowType() == Qt::Tool && WmState(w) == Managed::Iconic) {
            // A utility window (the alarm window) hidden by the window manager (KWin hides one it
            // took back under its box) is brought back by the minimise handling, and the box above
            // it goes above it again once it is back, as after a mapping of the layer's own. (The
            // clock's boxes, a chain under openbox, are left where the window manager keeps them.)
            it->second.shownAgain = true;
            it->second.mappedAgain = it->second.stateAgain = false;
        }
        if (it->second.shownAgain && WmState(w) == Managed::Normal) {
            it->second.stateAgain = true;
            if (QWidget* widget = Shown(w)) BackInTheManagersHands(w, widget);
        }
        if (it->second.awaiting != Awaiting::Withdraw) return;
        const Managed state = WmState(w);
        if (state == Managed::Iconic) {
            it->second.awaiting = Awaiting::Nothing;
        } else if (state != Managed::Normal) {
            ShowAgain(w);
        }
    }

    void NewWindowManager() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const auto w = xcb_window_t(widget->internalWinId());
            if (!w || !Shown(w)) continue;
            if (!UnmappedNow(w)) continue;
            const Managed state = WmState(w);
            // Taken by a window manager (which maps it, or keeps it minimised) it needs nothing.
            if (state == Managed::None || state == Managed::Withdrawn) ShowAgain(w);
        }
    }

    void ShowAgain(xcb_window_t w) {
        const QWidget* widget = Shown(w);
        if (!widget) return;
        Watched& watched = windows_[w];
        watched.awaiting = Awaiting::Nothing;
        watched.shownAgain = true;
        watched.mappedAgain = watched.stateAgain = false;
        std::vector<xcb_atom_t> states = NetWmState(w);
        const std::size_t had = states.size();
        for (const char* name : AskedStates(widget))
            if (const xcb_atom_t s = XAtom(name); std::find(states.begin(), states.end(), s) == states.end())
                states.push_back(s);
        if (states.size() != had)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, netWmState_, XCB_ATOM_ATOM, 32,
                                std::uint32_t(states.size()), states.data());
        xcb_map_window(c_, w);
        xcb_flush(c_);
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t wmState_, netWmState_, wmCheck_;
    std::map<xcb_window_t, Watched> windows_;
};

} // namespace

void WatchShownWindows() {
    static bool installed = false;
    if (installed || !qApp) return;
    xcb_connection_t* c = XConnection();
    if (!c) return;
    installed = true;
    auto* filter = new ShownWindowFilter(c);
    qApp->installNativeEventFilter(filter);
    // Goes with the application (which no longer calls it by then).
    QObject::connect(qApp, &QObject::destroyed, [filter] { delete filter; });
}

} // namespace platform
