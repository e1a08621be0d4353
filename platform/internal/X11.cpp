// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "X11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace platform {

xcb_connection_t* XConnection() {
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t XAtom(const char* name) {
    xcb_connection_t* c = XConnection();
    if (!c) return XCB_ATOM_NONE;
    // Atoms belong to the connection's server: a new connection starts the book afresh.
    static xcb_connection_t* bookOf = nullptr;
    static std::map<std::string, xcb_atom_t> known;
    if (c != bookOf) {
        known.clear();
        bookOf = c;
    }
    if (auto it = known.find(name); it != known.end()) return it->second;
    auto* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    known.emplace(name, a);
    return a;
}

xcb_window_t XRoot(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::vector<xcb_atom_t> XAtoms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    std::vector<xcb_atom_t> atoms;
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (!r) return atoms;
    if (r->format == 32 && r->type == XCB_ATOM_ATOM) {
        const auto* d = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        atoms.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return atoms;
}

QWidget* ProgramWindowOf(unsigned long nativeId) {
    if (!nativeId) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The forms and the boxes; not the toolkit's tooltips and menus, whose X windows it
        // destroys and makes afresh itself while the widget lives on (a tooltip as it shows).
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
        if (w->internalWinId() == nativeId) return w;
    }
    return nullptr;
}

} // namespace platform
