// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "MiniWm.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The focus reply itself is of no interest. The server works through a connection's requests in
// order, so once this answer is back, everything sent earlier on `c` has been carried out and the
// events it caused have arrived.
void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

// Connects to the default display and asks for the root's redirected requests. If either step
// fails the constructor stops early, and Pump() handles nothing unless `running_` was set here.
MiniWm::MiniWm(Mode mode, int screenW, int screenH) : mode_(mode), screenW_(screenW), screenH_(screenH) {
    c_ = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the destructor still disconnects it.
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The server lets one client at a time select substructure redirection on a window. The
    // checked request waits for the verdict, so a window manager already on this display shows up
    // as an error here and not at some later call.
    xcb_generic_error_t* err =
        xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    running_ = !err;
    std::free(err);
    if (running_) TakeOver();
}

MiniWm::~MiniWm() {
    // Events still in `queue_`, for instance those kept back while `held_` was set, belong to this
    // object and have not been freed by Pump().
    for (xcb_generic_event_t* e : queue_)
        std::free(e);
    if (c_) xcb_disconnect(c_);
}

// A window manager that starts announces itself (one that loses maps until it is ready does so
// when the test says), then takes over the windows already shown.
void MiniWm::TakeOver() {
    if (mode_ != Mode::LoseMapsUntilReady) SayRunning();
    if (mode_ == Mode::IgnorePlacement) {
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (tree) {
            const xcb_window_t* kids = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                auto* a =
                    xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, kids[i]), nullptr);
                // Override-redirect windows, such as menus, place themselves without a window
                // manager and are left alone. The attributes are null if the window went away
                // after the tree was read.
                const bool shown = a && !a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(a);
                if (shown) Move(kids[i], 0, 0);
            }
            std::free(tree);
        }
    }
    xcb_flush(c_);
}

// Takes in what has arrived and handles it as one batch, returning the number of events handled.
// While `held_` is set the events only pile up in `queue_`, and the first call after that handles
// them all together.
int MiniWm::Pump() {
    if (!running_) return 0;
    // Everything sent to it so far is in once the server has answered this.
    Sync(c_);
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
        queue_.push_back(e);
    if (held_) return 0;
    const int handled = int(queue_.size());
    // The windows that asked for something in this batch.
    std::vector<xcb_window_t> asking;
    for (const xcb_generic_event_t* e : queue_) {
        // The top bit marks an event sent by another client with SendEvent; masking it off leaves
        // the plain event type.
        const int type = e->response_type & 0x7f;
        if (type == XCB_MAP_REQUEST)
            asking.push_back(reinterpret_cast<const xcb_map_request_event_t*>(e)->window);
        if (type == XCB_CONFIGURE_REQUEST)
            asking.push_back(reinterpret_cast<const xcb_configure_request_event_t*>(e)->window);
    }
    // Handling makes round trips that can bring in new events, but those wait in xcb's own queue
    // until the next Pump(), so `queue_` does not change under this loop.
    for (xcb_generic_event_t* e : queue_) {
        Handle(e);
        std::free(e);
    }
    queue_.clear();
    // Refusals last for one batch: a configure request read by a later Pump() is carried out
    // normally.
    placing_.clear();
    // Frame: a window whose requests are all answered is mapped, in its frame.
    for (auto it = toMap_.begin(); it != toMap_.end();) {
        // A window that asked for anything in this batch waits for a quieter one. With a map
        // request in the first Pump() and a configure request in the second, it is mapped at the
        // end of the third.
        if (std::find(asking.begin(), asking.end(), *it) != asking.end()) {
            ++it;
            continue;
        }
        // A window inside an unmapped frame is not viewable yet, so mapping the frame last brings
        // both onto the screen together.
        xcb_map_window(c_, *it);
        xcb_map_window(c_, FrameOf(*it));
        it = toMap_.erase(it);
    }
    xcb_flush(c_);
    return handled;
}

// Looks only at events already taken into `queue_`, so it finds a request that a Pump() left there
// while `held_` was set; it does not read from the connection itself.
bool MiniWm::MapWaiting(xcb_window_t w) const {
    return std::any_of(queue_.begin(), queue_.end(), [w](const xcb_generic_event_t* e) {
        return (e->response_type & 0x7f) == XCB_MAP_REQUEST &&
               reinterpret_cast<const xcb_map_request_event_t*>(e)->window == w;
    });
}

void MiniWm::Handle(const xcb_generic_event_t* e) {
    switch (e->response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
        const auto* m = reinterpret_cast<const xcb_map_request_event_t*>(e);
        ++mapRequests_;
        // The request is counted but then dropped for good: nothing remembers the window, so its
        // client has to ask again after Announce().
        if (mode_ == Mode::LoseMapsUntilReady && !ready_) break;
        // A window put away by Hide() stays off the screen however often its client maps it; the
        // _NET_ACTIVE_WINDOW message below brings it back.
        if (std::find(hidden_.begin(), hidden_.end(), m->window) != hidden_.end()) break;
        if (mode_ == Mode::Icccm) {
            // In ICCCM's WM_STATE, 1 is normal, 3 iconic and 0 withdrawn.
            SetWmState(m->window, 1);
            if (std::find(managed_.begin(), managed_.end(), m->window) == managed_.end())
                managed_.push_back(m->window);
        }
        if (mode_ == Mode::ClientsOnScreen) {
            // Where the client put the window, kept on the screen.
            int x = 0, y = 0;
            auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, m->window), nullptr);
            // On a screen 1000 wide, a window 300 wide may have x from 0 to 700. For a window
            // wider than the screen the upper bound becomes 0, never negative, because std::clamp
            // needs its bounds in order.
            if (g && Place(m->window, x, y))
                Move(m->window, std::clamp(x, 0, std::max(0, screenW_ - g->width)),
                     std::clamp(y, 0, std::max(0, screenH_ - g->height)));
            std::free(g);
        }
        if (mode_ == Mode::Frame) {
            // The frame is made at the first map request and used again when the window is mapped
            // later.
            if (!FrameOf(m->window)) {
                auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, m->window), nullptr);
                if (!g) break;
                const xcb_window_t frame = xcb_generate_id(c_);
                // Once reparented, the window is no longer a child of the root, so its requests
                // and its unmap and destroy events reach this connection only through the same
                // selection on the frame.
                const std::uint32_t mask =
                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
                xcb_create_window(c_, XCB_COPY_FROM_PARENT, frame, root_, g->x, g->y, g->width, g->height, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                                  &mask);
                std::free(g);
                xcb_reparent_window(c_, m->window, frame, 0, 0);
                frames_.emplace_back(m->window, frame);
            }
            // Inside the frame the window's own coordinates are (0, 0), so the client is told its
            // place on the screen separately.
            Report(m->window);
            // Mapping is left to the end of a Pump(). The check keeps a repeated map request from
            // entering the window twice.
            if (std::find(toMap_.begin(), toMap_.end(), m->window) == toMap_.end())
                toMap_.push_back(m->window);
            break;
        }
        xcb_map_window(c_, m->window);
        if (mode_ == Mode::IgnorePlacement) {
            // After the mapping, at (0, 0); the requests that came with the mapping are refused.
            Move(m->window, 0, 0);
            placing_.push_back(m->window);
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
        // Frame: a window its client takes off the screen takes its frame with it.
        if (mode_ == Mode::Frame && u->event == FrameOf(u->window)) xcb_unmap_window(c_, u->event);
        if (mode_ != Mode::Icccm || u->event != root_) break;
        if (std::find(managed_.begin(), managed_.end(), u->window) == managed_.end()) break;
        // Iconify() noted this unmapping beforehand. One note is used up per event, so the next
        // unmapping by the client still counts as a withdrawal.
        if (auto own = std::find(ownUnmaps_.begin(), ownUnmaps_.end(), u->window); own != ownUnmaps_.end()) {
            ownUnmaps_.erase(own);
            break;
        }
        // Its client took it off the screen: a withdrawal.
        ++unmaps_;
        // The client's wait for the withdrawal can be stretched: the window stays in `managed_`,
        // with its properties as they were, until LetGo().
        if (holdWithdrawals_) {
            withdrawn_.push_back(u->window);
        } else {
            Withdraw(u->window);
        }
        break;
    }
    case XCB_CONFIGURE_REQUEST:
        Configure(reinterpret_cast<const xcb_configure_request_event_t*>(e));
        break;
    case XCB_DESTROY_NOTIFY: {
        const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
        const xcb_window_t frame = FrameOf(d->window);
        // Only a destruction reported through the window's own frame matters here.
        if (!frame || d->event != frame) break;
        xcb_destroy_window(c_, frame);
        frames_.erase(std::find(frames_.begin(), frames_.end(), std::make_pair(d->window, frame)));
        // Without this, Pump() would go on to map a window that no longer exists.
        toMap_.erase(std::remove(toMap_.begin(), toMap_.end(), d->window), toMap_.end());
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (mode_ == Mode::ClientsOnScreen && m->type == Atom("_NET_MOVERESIZE_WINDOW")) {
            int x = 0, y = 0;
            Place(m->window, x, y);
            // Bits 8 and 9 say whether x and y are given. With only bit 8 set, x comes from the
            // message and y stays where the window is now.
            const std::uint32_t flags = m->data.data32[0];
            Move(m->window, flags & (1u << 8) ? std::int32_t(m->data.data32[1]) : x,
                 flags & (1u << 9) ? std::int32_t(m->data.data32[2]) : y);
            break;
        }
        if (const auto hidden = std::find(hidden_.begin(), hidden_.end(), m->window);
            hidden != hidden_.end() && m->type == Atom("_NET_ACTIVE_WINDOW")) {
            hidden_.erase(hidden);
            SetWmState(m->window, 1);
            xcb_map_window(c_, m->window);
            break;
        }
        if (mode_ == Mode::Icccm) ChangeStates(m);
        break;
    }
    default:
        break;
    }
}

// Answers a request in one of several ways: through the frame, by refusal, or by passing it on to
// the server, with the place first adjusted when KeepsOnScreen() holds.
void MiniWm::Configure(const xcb_configure_request_event_t* e) {
    int x = e->x, y = e->y, w = e->width, h = e->height;
    if (const xcb_window_t frame = FrameOf(e->window)) {
        // The frame goes where the window is asked to be, and takes its size.
        std::uint32_t values[2];
        if (e->value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y)) {
            // A request for x alone must not disturb y, so the axis not asked for is filled from
            // the frame's present place.
            int fx = 0, fy = 0;
            Place(frame, fx, fy);
            values[0] = std::uint32_t(e->value_mask & XCB_CONFIG_WINDOW_X ? x : fx);
            values[1] = std::uint32_t(e->value_mask & XCB_CONFIG_WINDOW_Y ? y : fy);
            xcb_configure_window(c_, frame, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        }
        if (e->value_mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT)) {
            values[0] = std::uint32_t(w), values[1] = std::uint32_t(h);
            const std::uint16_t size = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            xcb_configure_window(c_, frame, size, values);
            // Window and frame get the same size, and the window is never moved within its frame,
            // so it keeps covering it exactly.
            xcb_configure_window(c_, e->window, size, values);
        }
        Report(e->window);
        return;
    }
    if (std::find(placing_.begin(), placing_.end(), e->window) != placing_.end()) {
        // (0, 0) is where the map request in this same batch has just put the window.
        Refuse(e, 0, 0);
        return;
    }
    if (KeepsOnScreen()) {
        // The size asked for counts too; a place that is not asked for is where the window is.
        int cx = 0, cy = 0;
        Place(e->window, cx, cy);
        if (!(e->value_mask & XCB_CONFIG_WINDOW_X)) x = cx;
        if (!(e->value_mask & XCB_CONFIG_WINDOW_Y)) y = cy;
        x = std::clamp(x, 0, std::max(0, screenW_ - w));
        y = std::clamp(y, 0, std::max(0, screenH_ - h));
        // The server sends no notification when a configure changes nothing, so the client would
        // wait in vain. A window at (0, 0) asked to go to (-20, 0) is clamped back to (0, 0) and
        // told so.
        if (x == cx && y == cy && !(e->value_mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT))) {
            Refuse(e, x, y);
            return;
        }
    }
    // The server reads the values in ascending order of their mask bits, so the calls to `add`
    // below must keep this order.
    std::vector<std::uint32_t> values;
    std::uint16_t mask = 0;
    const auto add = [&](std::uint16_t bit, std::int32_t v) {
        // On-screen modes send x and y even when they were not asked for, since a new size can
        // force a move: at x 600 on a screen 1000 wide, growing to a width of 500 moves the window
        // to 500.
        if (!(e->value_mask & bit) && !(KeepsOnScreen() && bit <= XCB_CONFIG_WINDOW_Y)) return;
        mask |= bit;
        values.push_back(std::uint32_t(v));
    };
    add(XCB_CONFIG_WINDOW_X, x);
    add(XCB_CONFIG_WINDOW_Y, y);
    add(XCB_CONFIG_WINDOW_WIDTH, w);
    add(XCB_CONFIG_WINDOW_HEIGHT, h);
    add(XCB_CONFIG_WINDOW_BORDER_WIDTH, e->border_width);
    if (e->value_mask & XCB_CONFIG_WINDOW_SIBLING) add(XCB_CONFIG_WINDOW_SIBLING, std::int32_t(e->sibling));
    add(XCB_CONFIG_WINDOW_STACK_MODE, e->stack_mode);
    if (mask) xcb_configure_window(c_, e->window, mask, values.data());
}

// Changes nothing on the server; the client only gets a notification as its answer, with the size
// taken from its request.
void MiniWm::Refuse(const xcb_configure_request_event_t* e, int x, int y) {
    Tell(e->window, x, y, e->width, e->height);
}

// ICCCM's synthetic ConfigureNotify: the coordinates are relative to the root, whatever the
// window's parent is.
void MiniWm::Tell(xcb_window_t w, int x, int y, int width, int height) {
    xcb_configure_notify_event_t n{};
    n.response_type = XCB_CONFIGURE_NOTIFY;
    n.event = n.window = w;
    n.x = std::int16_t(x), n.y = std::int16_t(y);
    n.width = std::uint16_t(width), n.height = std::uint16_t(height);
    xcb_send_event(c_, 0, w, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&n));
}

// Creates the atom if the server does not know the name yet. Every call is a round trip, and a
// failed one gives XCB_ATOM_NONE.
xcb_atom_t MiniWm::Atom(const char* name) {
    auto* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// EWMH's sign of a running window manager: the root names a check window, and that window names
// itself, so a client can tell a live one from a leftover property on the root.
void MiniWm::SayRunning() {
    const xcb_window_t check = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, check, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t prop = Atom("_NET_SUPPORTING_WM_CHECK");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, check, prop, XCB_ATOM_WINDOW, 32, 1, &check);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, prop, XCB_ATOM_WINDOW, 32, 1, &check);
    // What it supports of EWMH's requests (the property outlives a window manager of an earlier
    // test on the same server).
    const xcb_atom_t moves = Atom("_NET_MOVERESIZE_WINDOW");
    // With a count of 0 the property is still written, as an empty list, which replaces whatever
    // stood there.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        mode_ == Mode::ClientsOnScreen ? 1 : 0, &moves);
    xcb_flush(c_);
}

// Map requests handled from now on are honoured; those lost before are not made up for.
void MiniWm::Announce() {
    ready_ = true;
    SayRunning();
}

void MiniWm::SetWmState(xcb_window_t w, std::uint32_t state) {
    const std::uint32_t value[2] = {state, XCB_WINDOW_NONE};
    const xcb_atom_t a = Atom("WM_STATE");
    // WM_STATE serves as its own property type. Its two values are the state and the icon window,
    // of which there is none here.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, a, a, 32, 2, value);
}

void MiniWm::Withdraw(xcb_window_t w) {
    // EWMH: the window manager removes _NET_WM_STATE when a window is withdrawn.
    if (holdStateRemoval_) {
        SetWmState(w, 0);
        statesToRemove_.push_back(w);
    } else {
        xcb_delete_property(c_, w, Atom("_NET_WM_STATE"));
        SetWmState(w, 0);
    }
    managed_.erase(std::remove(managed_.begin(), managed_.end(), w), managed_.end());
    xcb_flush(c_);
}

void MiniWm::LetGo() {
    // Both flags must be cleared first: Withdraw() reads `holdStateRemoval_` and would otherwise
    // put the removals off again.
    holdWithdrawals_ = holdStateRemoval_ = false;
    for (xcb_window_t w : withdrawn_)
        Withdraw(w);
    withdrawn_.clear();
    for (xcb_window_t w : statesToRemove_)
        xcb_delete_property(c_, w, Atom("_NET_WM_STATE"));
    statesToRemove_.clear();
    xcb_flush(c_);
}

// _NET_WM_STATE's client message for a window it manages: remove (0), add (1) or toggle (2) one
// or two states.
void MiniWm::ChangeStates(const xcb_client_message_event_t* m) {
    const xcb_atom_t prop = Atom("_NET_WM_STATE");
    if (m->type != prop || m->format != 32) return;
    if (std::find(managed_.begin(), managed_.end(), m->window) == managed_.end()) return;
    std::vector<xcb_atom_t> states;
    // The whole list is read, changed and written back, up to 64 atoms. A window without the
    // property starts from an empty list.
    if (auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, m->window, prop, XCB_ATOM_ATOM, 0, 64),
                                         nullptr)) {
        const auto* d = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        if (r->type == XCB_ATOM_ATOM) states.assign(d, d + xcb_get_property_value_length(r) / 4);
        std::free(r);
    }
    const std::uint32_t action = m->data.data32[0];
    // With the list {A}, a toggle naming A and B leaves {B}. Adding a state already there or
    // removing a missing one changes nothing.
    for (const xcb_atom_t s : {xcb_atom_t(m->data.data32[1]), xcb_atom_t(m->data.data32[2])}) {
        if (s == XCB_ATOM_NONE) continue;
        const auto at = std::find(states.begin(), states.end(), s);
        const bool has = at != states.end();
        if (has && (action == 0 || action == 2)) {
            states.erase(at);
        } else if (!has && (action == 1 || action == 2)) {
            states.push_back(s);
        }
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, m->window, prop, XCB_ATOM_ATOM, 32,
                        std::uint32_t(states.size()), states.data());
    xcb_flush(c_);
}

// The note in `ownUnmaps_` is what lets Handle() tell this unmapping from a client's withdrawal.
// WM_STATE is set before the window goes, so the client can already read it as iconic when the
// unmapping is reported.
void MiniWm::Iconify(xcb_window_t w) {
    SetWmState(w, 3);
    ownUnmaps_.push_back(w);
    xcb_unmap_window(c_, w);
    xcb_flush(c_);
}

void MiniWm::Hide(xcb_window_t w) {
    hidden_.push_back(w);
    Iconify(w);
}

// False also when the window is gone or the property is missing or not a list of atoms.
bool MiniWm::HasState(xcb_window_t w, const char* state) {
    auto* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!r) return false;
    const xcb_atom_t want = Atom(state);
    const auto* d = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    const bool has = r->type == XCB_ATOM_ATOM && std::find(d, d + xcb_get_property_value_length(r) / 4,
                                                           want) != d + xcb_get_property_value_length(r) / 4;
    std::free(r);
    return has;
}

// Leaves no note in `ownUnmaps_`, so in Icccm mode the unmapping of a managed window is treated as
// if its client had withdrawn it.
void MiniWm::Unmap(xcb_window_t w) {
    xcb_unmap_window(c_, w);
    xcb_flush(c_);
}

void MiniWm::Destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    xcb_flush(c_);
}

// For a framed window the frame moves, which leaves the window's own coordinates unchanged, so the
// client has to be told through Report().
void MiniWm::Move(xcb_window_t w, int x, int y) {
    const std::int32_t xy[2] = {x, y};
    const xcb_window_t frame = FrameOf(w);
    xcb_configure_window(c_, frame ? frame : w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    if (frame) Report(w);
    xcb_flush(c_);
}

// Returns 0, which is no valid window id, when the window has no frame.
xcb_window_t MiniWm::FrameOf(xcb_window_t w) const {
    for (const auto& [window, frame] : frames_)
        if (window == w) return frame;
    return 0;
}

// Needs a framed window, as the place is taken from the frame; callers check for the frame or make
// it first.
void MiniWm::Report(xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    if (!g) return;
    // The frame has no borders: the window's place on the screen is the frame's.
    int x = 0, y = 0;
    Place(FrameOf(w), x, y);
    Tell(w, x, y, g->width, g->height);
    std::free(g);
}

// Translates the window's origin to root coordinates, which works at any depth of nesting. On
// failure `x` and `y` are left untouched, which is why callers set them beforehand.
bool MiniWm::Place(xcb_window_t w, int& x, int& y) {
    auto* r = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    if (!r) return false;
    x = r->dst_x, y = r->dst_y;
    std::free(r);
    return true;
}

// Viewable means that the window and all its ancestors are mapped, so a framed window counts only
// once its frame is mapped too.
bool MiniWm::Viewable(xcb_window_t w) {
    auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    if (!r) return false;
    const bool v = r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return v;
}
