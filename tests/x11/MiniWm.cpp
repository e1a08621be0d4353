// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "MiniWm.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

MiniWm::MiniWm(Mode mode, int screenW, int screenH) : mode_(mode), screenW_(screenW), screenH_(screenH) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* err =
        xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    running_ = !err;
    std::free(err);
    if (running_) TakeOver();
}

MiniWm::~MiniWm() {
    for (xcb_generic_event_t* e : queue_)
        std::free(e);
    if (c_) xcb_disconnect(c_);
}

// A window manager that starts announces itself, then takes over the windows already shown.
void MiniWm::TakeOver() {
    const xcb_window_t check = root_;
    const xcb_atom_t prop = Atom(c_, "_NET_SUPPORTING_WM_CHECK");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, prop, XCB_ATOM_WINDOW, 32, 1, &check);
    if (mode_ == Mode::IgnorePlacement) {
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (tree) {
            const xcb_window_t* kids = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                auto* a =
                    xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, kids[i]), nullptr);
                const bool shown = a && !a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(a);
                if (shown) Move(kids[i], 0, 0);
            }
            std::free(tree);
        }
    }
    xcb_flush(c_);
}

int MiniWm::Pump() {
    if (!running_) return 0;
    // Everything sent to it so far is in once the server has answered this.
    Sync(c_);
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
        queue_.push_back(e);
    if (held_) return 0;
    const int handled = int(queue_.size());
    for (xcb_generic_event_t* e : queue_) {
        Handle(e);
        std::free(e);
    }
    queue_.clear();
    placing_.clear();
    xcb_flush(c_);
    return handled;
}

void MiniWm::Handle(const xcb_generic_event_t* e) {
    switch (e->response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
        const auto* m = reinterpret_cast<const xcb_map_request_event_t*>(e);
        xcb_map_window(c_, m->window);
        if (mode_ == Mode::IgnorePlacement) {
            // After the mapping, at (0, 0); the requests that came with the mapping are refused.
            Move(m->window, 0, 0);
            placing_.push_back(m->window);
        }
        break;
    }
    case XCB_CONFIGURE_REQUEST:
        Configure(reinterpret_cast<const xcb_configure_request_event_t*>(e));
        break;
    default:
        break;
    }
}

void MiniWm::Configure(const xcb_configure_request_event_t* e) {
    int x = e->x, y = e->y, w = e->width, h = e->height;
    if (std::find(placing_.begin(), placing_.end(), e->window) != placing_.end()) {
        Refuse(e, 0, 0);
        return;
    }
    if (mode_ == Mode::KeepOnScreen) {
        // The size asked for counts too; a place that is not asked for is where the window is.
        int cx = 0, cy = 0;
        Place(e->window, cx, cy);
        if (!(e->value_mask & XCB_CONFIG_WINDOW_X)) x = cx;
        if (!(e->value_mask & XCB_CONFIG_WINDOW_Y)) y = cy;
        x = std::clamp(x, 0, std::max(0, screenW_ - w));
        y = std::clamp(y, 0, std::max(0, screenH_ - h));
        if (x == cx && y == cy && !(e->value_mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT))) {
            Refuse(e, x, y);
            return;
        }
    }
    std::vector<std::uint32_t> values;
    std::uint16_t mask = 0;
    const auto add = [&](std::uint16_t bit, std::int32_t v) {
        if (!(e->value_mask & bit) && !(mode_ == Mode::KeepOnScreen && bit <= XCB_CONFIG_WINDOW_Y)) return;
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

// A request that changes nothing is answered, as the conventions ask, with a synthetic configure
// that tells the client where its window stays.
void MiniWm::Refuse(const xcb_configure_request_event_t* e, int x, int y) {
    xcb_configure_notify_event_t n{};
    n.response_type = XCB_CONFIGURE_NOTIFY;
    n.event = n.window = e->window;
    n.x = std::int16_t(x), n.y = std::int16_t(y);
    n.width = e->width, n.height = e->height;
    xcb_send_event(c_, 0, e->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&n));
}

void MiniWm::Move(xcb_window_t w, int x, int y) {
    const std::int32_t xy[2] = {x, y};
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(c_);
}

bool MiniWm::Place(xcb_window_t w, int& x, int& y) {
    auto* r = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    if (!r) return false;
    x = r->dst_x, y = r->dst_y;
    std::free(r);
    return true;
}
