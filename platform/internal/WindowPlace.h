// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: where a top-level window really is. A place is asked for (Requested), the
// window system answers with its events, and a place the window system keeps the window at
// that is not the one asked for is adopted (the callback). The toolkit's own idea of a
// window's place is what it last asked for or last heard, which is exactly what may be wrong:
// a window manager keeps a window on the screen, ignores a frameless window's first placement,
// starts after the window is shown, or answers a hundred times later on a loaded machine. So
// on X11 this reads the window system's own events (configure, real and synthetic; reparent;
// map; the window manager's arrival on the root window) and, at each, asks the server where
// the window is; nothing is ever concluded from an event failing to arrive. Without X (the
// offscreen platform of the tests) the toolkit's platform window is the window system, and its
// move reports are the events. Every place here is an outer top-left corner in the toolkit's
// logical pixels; the X server's device pixels are converted at the edge.
#include <QAbstractNativeEventFilter>
#include <QPoint>

#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

class WindowPlace : public QAbstractNativeEventFilter {
  public:
    // `adopt` is told the outer top-left corner, in pixels, where the window system keeps the
    // window when that is not where it was asked to be; `placement`: where the window manager
    // put a window shown at a place left to it (only its top is the window manager's).
    WindowPlace(QWidget* window, std::function<void(int x, int y, bool placement)> adopt);
    ~WindowPlace() override;
    WindowPlace(const WindowPlace&) = delete;
    WindowPlace& operator=(const WindowPlace&) = delete;

    // The program asked for the outer top-left corner at (x, y) pixels.
    void Requested(int x, int y);
    // The window was shown; `placed`: at a place the program chose (not one left to the window
    // manager).
    void Shown(bool placed);
    void Hidden();
    // The toolkit reports the window at (x, y) from the window system (used without X; on X11
    // the layer reads the server's events itself).
    void Reported(int x, int y);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    enum class Said {
        Answer, // the server's answer to the layer's question after a request
        Moved,  // the server's configure of the window: it may change nothing (a restacking)
        Event,  // another event of the window (reparent, map)
        Word,   // the window manager's word on the place (a synthetic configure), or the toolkit's
    };
    // The window system has spoken: `at` is where the window really is.
    void Heard(QPoint at, Said said);
    // Where the window really is on the server.
    std::optional<QPoint> RealPlace() const;
    // Sends the request for the target to the window system; `throughManager`: through the
    // window manager where it takes such a request (EWMH's), not the server's.
    void Ask(bool throughManager = false);
    // Whether the target puts the window past the screen's edge.
    bool PastTheEdge() const;
    // The window manager takes the window (it started, or it framed the window): its placement
    // of the window follows, which may ignore the place the program chose.
    void ManagerTakes();

    QWidget* window_;
    std::function<void(int, int, bool)> adopt_;
    bool x11_ = false;
    bool shown_ = false;
    bool placed_ = false;
    bool asked_ = false;
    // The place last asked for, and the earlier requests whose answers may still come, oldest
    // first: a drag asks for places faster than the window system answers.
    QPoint target_;
    std::deque<QPoint> pending_;
    // From a show or the window manager's arrival until the window rests at the place asked
    // for: mapped there, and in a window manager's frame also reported there by the window
    // system (before the mapping or after it). Meanwhile a report of another place is the
    // window manager's placement, and the place is asked for once more (once, so that a
    // manager that insists keeps its word). `reported_`: that report has come.
    bool placing_ = false;
    bool reasserted_ = false;
    bool reported_ = false;
    // From a show at a place left to the window manager until its placement is over.
    bool free_ = false;
    // Whether the window is mapped since it was last shown, and in a window manager's frame.
    bool mapped_ = false;
    bool framed_ = false;
    // The window system's last word on the place, so that a report that changes nothing (a
    // restacking) tells nothing.
    QPoint lastHeard_{-1000000, -1000000};
};

} // namespace platform
