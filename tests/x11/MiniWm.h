// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A window manager of a few lines, on a connection of its own to the test's X server, run from
// the test's own loop (Pump). It behaves as the window managers the program meets do where they
// differ from a plain X server: it keeps windows on the screen (clamping a move past the edge,
// and answering one that changes nothing with a synthetic configure, as mutter and KWin do), or
// ignores the first placement of a window it maps (as fluxbox does with a frameless window: it
// maps the window, moves it to (0, 0) and refuses the requests that came with the mapping). It
// may start after the program's windows are shown, taking them over as a starting window
// manager does (announcing itself on the root window, and putting each window at (0, 0) when it
// ignores placements), and it may answer late: while held, requests wait until the test lets
// them through (as on a loaded machine, or while a window manager is starting). It draws no
// frames. Every length is in the X server's (device) pixels.
#include <xcb/xcb.h>

#include <vector>

class MiniWm {
  public:
    enum class Mode { Honour, KeepOnScreen, IgnorePlacement };
    MiniWm(Mode mode, int screenW, int screenH);
    ~MiniWm();
    MiniWm(const MiniWm&) = delete;
    MiniWm& operator=(const MiniWm&) = delete;

    // Whether it holds the screen (no other window manager runs).
    bool Running() const { return running_; }
    // Handles the requests that have come in (all of them: it asks the server first); returns
    // how many it handled.
    int Pump();
    // While held, requests are kept and answered once the hold ends.
    void Hold(bool on) { held_ = on; }
    // Requests waiting for the hold to end.
    std::size_t Waiting() const { return queue_.size(); }
    // Moves a window on its own, as a user's drag through the manager or a tool would.
    void Move(xcb_window_t w, int x, int y);
    // Where the window is on the server.
    bool Place(xcb_window_t w, int& x, int& y);

  private:
    void Handle(const xcb_generic_event_t* e);
    void Configure(const xcb_configure_request_event_t* e);
    void Refuse(const xcb_configure_request_event_t* e, int x, int y);
    void TakeOver();
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    Mode mode_;
    int screenW_, screenH_;
    bool running_ = false;
    bool held_ = false;
    std::vector<xcb_generic_event_t*> queue_;
    // The windows it is placing while it handles one batch of requests.
    std::vector<xcb_window_t> placing_;
};
