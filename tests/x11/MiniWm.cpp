// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "MiniWm.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

MiniWm::MiniWm(Mode mode, int screenW, int screenH) : mode_(mode), screenW_(screenW), screenH_(screenH) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* err =
        xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    running_ = !err;
    std::free(err);
}

MiniWm::~MiniWm() {
    if (c_) xcb_disconnect(c_);
}

void MiniWm::Pump() {
    if (!running_) return;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        switch (e->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto* m = reinterpret_cast<xcb_map_request_event_t*>(e);
            ++mapRequests_;
            if (mode_ == Mode::LoseFirstMap && mapRequests_ == 1) break;
            if (mode_ == Mode::IgnorePlacement) {
                const std::int32_t xy[2] = {0, 0};
                xcb_configure_window(c_, m->window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
            }
            xcb_map_window(c_, m->window);
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            Configure(reinterpret_cast<xcb_configure_request_event_t*>(e));
            break;
        default:
            break;
        }
        std::free(e);
    }
    xcb_flush(c_);
}

void MiniWm::Configure(const xcb_configure_request_event_t* e) {
    int x = e->x, y = e->y, w = e->width, h = e->height;
    if (mode_ == Mode::KeepOnScreen) {
        // The size asked for counts too; a place that is not asked for is where the window is.
        int cx = 0, cy = 0;
        Place(e->window, cx, cy);
        if (!(e->value_mask & XCB_CONFIG_WINDOW_X)) x = cx;
        if (!(e->value_mask & XCB_CONFIG_WINDOW_Y)) y = cy;
        x = std::clamp(x, 0, std::max(0, screenW_ - w));
        y = std::clamp(y, 0, std::max(0, screenH_ - h));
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

bool MiniWm::Viewable(xcb_window_t w) {
    auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    if (!r) return false;
    const bool v = r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return v;
}
