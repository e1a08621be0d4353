// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "WindowPlace.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

xcb_connection_t* XConnection() {
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootOf(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool Native(QWidget* w) {
    return w->testAttribute(Qt::WA_WState_Created) && w->windowHandle();
}

// How long the window system may stay quiet after a request before the layer looks where the
// window is. Window managers answer within a few milliseconds, a loaded machine's within tens;
// a drag's moves come every few milliseconds, so a drag only settles when it pauses.
constexpr int SettleMs = 250;
// A window manager answers the mapping of a window within a few milliseconds (fluxbox: one or
// two); a move that comes later is a tool's or a user's, which need longer to see the window.
constexpr int PlacementMs = 40;

} // namespace

WindowPlace::WindowPlace(QWidget* window, std::function<void(int x, int y)> adopt)
    : window_(window), adopt_(std::move(adopt)) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    QObject::connect(&settle_, &QTimer::timeout, window_, [this] { Settle(); });
}

void WindowPlace::Requested(int x, int y) {
    echoes_.Requested(x, y);
    settle_.start();
}

void WindowPlace::Shown(bool placed) {
    const unsigned show = ++shows_;
    if (placed) {
        echoes_.Mapped();
        settle_.start();
        QTimer::singleShot(PlacementMs, window_, [this, show] {
            if (show == shows_) echoes_.PlacementOver();
        });
    }
}

void WindowPlace::Hidden() {
    ++shows_;
    settle_.stop();
    // A hidden window keeps the place it was given until it is shown again.
    echoes_.Forget();
}

void WindowPlace::Reported(int x, int y) {
    // A move nobody asked for is the window's place at once; the late reports of the program's
    // own moves change nothing, so a drag keeps working from the places it set itself; a report
    // that only a look can explain waits for the window system to settle.
    switch (echoes_.Reported(x, y)) {
    case MoveEchoes::Heard::AtRest:
        settle_.stop();
        break;
    case MoveEchoes::Heard::OnTheWay:
        settle_.start();
        break;
    case MoveEchoes::Heard::Foreign:
        adopt_(x, y);
        break;
    case MoveEchoes::Heard::PlacedElsewhere:
        AskOuterPosition(window_, QPoint(echoes_.TargetX(), echoes_.TargetY()));
        settle_.start();
        break;
    }
}

void WindowPlace::Settle() {
    if (!window_->isVisible()) {
        echoes_.Forget();
        return;
    }
    const std::optional<QPoint> real = RealOuterPosition(window_);
    if (!real) return;
    switch (echoes_.Settled(real->x(), real->y())) {
    case MoveEchoes::Verdict::AtRest:
        break;
    case MoveEchoes::Verdict::AskAgain:
        AskOuterPosition(window_, QPoint(echoes_.TargetX(), echoes_.TargetY()));
        settle_.start();
        break;
    case MoveEchoes::Verdict::Adopt:
        adopt_(real->x(), real->y());
        break;
    }
}

std::optional<QPoint> RealOuterPosition(QWidget* window) {
    if (!Native(window)) return std::nullopt;
    QWindow* handle = window->windowHandle();
    xcb_connection_t* c = XConnection();
    if (!c) return handle->framePosition();
    const auto w = xcb_window_t(window->winId());
    auto* r = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, RootOf(c), 0, 0), nullptr);
    if (!r) return std::nullopt;
    const QPoint client(r->dst_x, r->dst_y);
    std::free(r);
    // The frame the window manager draws around a decorated window lies outside it.
    const QMargins frame = handle->frameMargins();
    return client - QPoint(frame.left(), frame.top());
}

void AskOuterPosition(QWidget* window, QPoint p) {
    if (!Native(window)) return;
    xcb_connection_t* c = XConnection();
    if (!c) {
        window->windowHandle()->setFramePosition(p);
        return;
    }
    // The toolkit skips a move to where it believes the window is, so the request goes to the
    // server here. The window's gravity, which the toolkit has set, makes (x, y) the frame's
    // corner for a decorated window and the window's own for a frameless one.
    const std::int32_t xy[2] = {p.x(), p.y()};
    xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(c);
}

} // namespace platform
