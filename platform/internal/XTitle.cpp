// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "XTitle.h"

#include "X11.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>

namespace platform {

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
